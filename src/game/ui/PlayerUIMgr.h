#pragma once
// The name of a computer competitor: a generated name, drawn once at its first frame, shown over its
// head and on its progress bar, and made its identity in the ranking (its character's player
// identifier, its bar's and its crowns' names).

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/TextLabel.h"

namespace isle {

class CrownCntrl;
class ProgressBarWidget;

class PlayerUIMgr : public Component {
public:
    Ref<TextLabel> NamePlayerTMP;
    bool SetRandomName = true;
    // Optional: the competitor's bar, the label on it that shows the name, and its crowns.
    Ref<ProgressBarWidget> ProgressBar;
    Ref<TextLabel> ProgressBarName;
    std::vector<Ref<CrownCntrl>> Crowns;

    void Start() override;
    // The generated name; empty before the first frame or with SetRandomName off.
    const std::string& PlayerName() const { return playerName_; }

private:
    std::string playerName_;
};

}  // namespace isle
