/*
 * Finds a label's entry by address and returns its stored layout while the inputs match, otherwise
 * laying it out again in place.
 */
#include "render/LabelLayouts.h"

namespace isle {

const TextLayout& LabelLayouts::For(const TextLabel& label, float wrapWidth, int64_t frame) {
    Entry& e = entries_[&label];
    e.lastUsed = frame;
    // A new entry's wrap is -1, so even an empty label misses here at width 0.
    if (e.wrap == wrapWidth && e.richText == label.richText && e.bold == label.bold && e.color == label.color &&
        e.text == label.text)
        return e.layout;
    e.text = label.text;
    e.color = label.color;
    e.richText = label.richText;
    e.bold = label.bold;
    e.wrap = wrapWidth;
    ++made_;
    atlas_.BeginLayout(e.layout);
    if (label.richText && label.text.find('<') != std::string::npos) {
        label.Runs(runs_);
        for (auto& run : runs_) atlas_.AppendRun(run.text, run.color, wrapWidth, e.layout);
    } else {
        atlas_.AppendRun(label.text, label.color, wrapWidth, e.layout);
    }
    return e.layout;
}

void LabelLayouts::Forget(int64_t olderThan) {
    // With olderThan 10, an entry last used in frame 10 stays.
    std::erase_if(entries_, [&](const auto& kv) { return kv.second.lastUsed < olderThan; });
}

}  // namespace isle
