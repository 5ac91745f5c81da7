// The game's page in a real headless Chromium: it plays itself, draws the race, takes a real tap
// and a mouse click on PLAY, keeps the level reached across a reload, survives a damaged stored
// file and stands still while hidden. Run by scripts/web-test, which finds the build and the driver.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const webDir = process.env.ISLE_WEB_DIR || path.join(__dirname, "../../build/web");
const shotDir = process.env.ISLE_WEB_SHOTS || path.join(webDir, "../web-test");
const chromium = process.env.ISLE_CHROMIUM || "/usr/bin/chromium";
// A phone held upright: the canvas's own proportions, at twice the pixels.
const phone = { width: 390, height: 845, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const desktop = { width: 540, height: 1170, deviceScaleFactor: 1 };
// A small phone for the long runs: the software rasteriser draws a quarter of the pixels, so the
// autoplay's frames come quicker on a busy machine. Same proportions, same layout.
const smallPhone = { width: 270, height: 585, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
// PLAY sits 120 of the screen's 1170 reference units below its centre.
const playAt = (v) => ({ x: v.width / 2, y: v.height * (0.5 + 120 / 1170) });

let server, base, browser, profile;
const figures = {};

before(async () => {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
  server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(webDir, path.normalize(name));
    if (!file.startsWith(webDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  base = `http://127.0.0.1:${server.address().port}/`;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "isle-rush-browser-"));
  fs.mkdirSync(shotDir, { recursive: true });
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
  if (Object.keys(figures).length) console.log("figures: " + JSON.stringify(figures));
});

// A page whose console lines are kept, and a way to wait for one.
async function open(context, query, viewport) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  const lines = [];
  const waiters = [];
  page.on("console", (m) => {
    const text = m.text();
    lines.push(text);
    for (const w of waiters.slice()) if (w.match(text)) w.done();
  });
  page.on("pageerror", (e) => lines.push("pageerror: " + e.message));
  page.lines = lines;
  page.waitLine = (match, ms, what) =>
    new Promise((ok, fail) => {
      const found = lines.find((l) => match(l));
      if (found) return ok(found);
      const w = { match, done: () => { clearTimeout(t); waiters.splice(waiters.indexOf(w), 1); ok(lines.find(match)); } };
      const t = setTimeout(() => {
        waiters.splice(waiters.indexOf(w), 1);
        fail(new Error(`no console line ${what} in ${ms / 1000} s; the page printed:\n` + lines.slice(-40).join("\n")));
      }, ms);
      waiters.push(w);
    });
  page.waitFrames = async (n, ms = 30000) => {
    await page.waitForFunction((n) => typeof Module !== "undefined" && (Module.isleFrames || 0) >= n, { timeout: ms }, n);
  };
  await page.goto(base + query, { waitUntil: "load" });
  return page;
}

// A picture is not blank when it has many colours and none of them covers nearly all of it.
async function pictureVariety(page, png) {
  const probe = await browser.newPage();
  try {
    return await probe.evaluate(async (data) => {
      const img = new Image();
      img.src = "data:image/png;base64," + data;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      const px = g.getImageData(0, 0, c.width, c.height).data;
      const counts = new Map();
      for (let i = 0; i < px.length; i += 4 * 7) {
        const key = (px[i] >> 3) * 1024 + (px[i + 1] >> 3) * 32 + (px[i + 2] >> 3);
        counts.set(key, (counts.get(key) || 0) + 1);
      }
      const total = Math.ceil(px.length / 28);
      return { colours: counts.size, largestShare: Math.max(...counts.values()) / total };
    }, png.toString("base64"));
  } finally {
    await probe.close();
  }
}

const levelLines = (page) => page.lines.filter((l) => /^LEVEL \d+ /.test(l));

test("the page fills a phone's screen at its pixel ratio and does not scroll", async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await open(context, "", phone);
    await page.waitFrames(5);
    const m = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, dpr: devicePixelRatio,
               scroll: document.scrollingElement.scrollHeight, inner: innerHeight,
               touchAction: getComputedStyle(c).touchAction, select: getComputedStyle(document.body).userSelect };
    });
    assert.equal(m.cssW, phone.width);
    assert.equal(m.cssH, phone.height);
    assert.equal(m.w, phone.width * m.dpr);
    assert.equal(m.h, phone.height * m.dpr);
    assert.ok(m.scroll <= m.inner, "the page scrolls");
    assert.equal(m.touchAction, "none");
    assert.equal(m.select, "none");
    figures.firstFrameMs = Math.round(await page.evaluate(() => Module.isleFirstFrameAt));
  } finally {
    await context.close();
  }
});

test("autoplay plays two levels in the browser, draws the race, and a reload goes on from the level reached", async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await open(context, "?scene=ThrowRace&autoplay&levels=2&log-events", smallPhone);
    await page.waitLine((l) => /^EVENT \d+ SectionStart/.test(l), 60000, "EVENT … SectionStart");
    await new Promise((ok) => setTimeout(ok, 1500));
    const png = await page.screenshot({ type: "png" });
    fs.writeFileSync(path.join(shotDir, "race.png"), png);
    const variety = await pictureVariety(page, png);
    assert.ok(variety.colours >= 20 && variety.largestShare < 0.9, "the race looks blank: " + JSON.stringify(variety));
    await page.waitLine((l) => l.startsWith("RUN ended"), 240000, "RUN ended");
    assert.deepEqual(page.lines.filter((l) => l.startsWith("RUN ended")), ["RUN ended with status 0"]);
    const levels = levelLines(page);
    assert.equal(levels.length, 2, page.lines.slice(-30).join("\n"));
    assert.match(levels[0], /^LEVEL 1 won seconds=\d+\.\d\d score=\d+$/);
    assert.match(levels[1], /^LEVEL 2 won /);
    const work = await page.evaluate(() => ({ frames: Module.isleFrames, ms: Module.isleFrameWorkMs }));
    figures.frameWorkMsSwiftShader = +(work.ms / work.frames).toFixed(2);
    figures.framesForTwoLevels = work.frames;

    // The reached level lives in the browser's storage: after a reload the race starts on level 3.
    await page.waitForFunction(() => !Module.isleSyncing, { timeout: 10000 });
    await page.close();
    const again = await open(context, "?scene=ThrowRace&autoplay&levels=1", smallPhone);
    await again.waitLine((l) => l.startsWith("RUN ended"), 240000, "RUN ended after the reload");
    assert.match(levelLines(again)[0] || again.lines.join("\n"), /^LEVEL 3 won /);
  } finally {
    await context.close();
  }
});

test("through the menu: autoplay taps a card, the mode loads while the page keeps drawing, plays, and comes back", async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await open(context, "?autoplay&modes=ThrowRace,TubeRun&log-events", smallPhone);
    await page.waitLine((l) => l.startsWith("RUN ended"), 480000, "RUN ended");
    assert.deepEqual(page.lines.filter((l) => l.startsWith("RUN ended")), ["RUN ended with status 0"], page.lines.slice(-30).join("\n"));
    const flow = page.lines.filter((l) => /^(SCENE|LEVEL) /.test(l)).map((l) => l.replace(/ (frames|seconds|score)=.*/, ""));
    assert.deepEqual(flow, ["SCENE ThrowRace loaded", "LEVEL 1 won", "SCENE Menu loaded", "SCENE TubeRun loaded", "LEVEL 1 won"],
                     page.lines.slice(-40).join("\n"));
    assert.deepEqual(page.lines.filter((l) => /^(error: |pageerror: )|Aborted|exception/i.test(l)), []);
    // The worst hitch a player sees while a mode comes in or the menu comes back (the game's own
    // time in the frame, under the software renderer).
    const longest = await page.evaluate(() => Module.isleLongestSwitchFrameMs);
    assert.ok(longest > 0, "no frame of a scene switch was measured");
    figures.longestSwitchFrameMs = +longest.toFixed(1);
    console.log(`longest frame of a scene switch: ${figures.longestSwitchFrameMs} ms`);
  } finally {
    await context.close();
  }
});

test("every scene plays in the browser", async () => {
  const context = await browser.createBrowserContext();
  try {
    // The game names its scenes when asked for one it does not know.
    const probe = await open(context, "?scene=no-such-scene", smallPhone);
    const refusal = await probe.waitLine((l) => /known scenes:/.test(l), 20000, "listing the scenes");
    await probe.close();
    const scenes = refusal.replace(/.*known scenes: /, "").split(", ").map((s) => s.trim()).filter(Boolean);
    assert.ok(scenes.length >= 2, refusal);
    for (const scene of scenes) {
      const page = await open(context, `?scene=${encodeURIComponent(scene)}&frames=120`, smallPhone);
      await page.waitLine((l) => l.startsWith("RUN ended"), 120000, `RUN ended in ${scene}`);
      fs.writeFileSync(path.join(shotDir, `scene-${scene}.png`), await page.screenshot({ type: "png" }));
      const trouble = page.lines.filter((l) => /^(error: |pageerror: )|Aborted|exception/i.test(l));
      assert.deepEqual(trouble, [], `${scene} printed:\n` + page.lines.join("\n"));
      assert.ok(page.lines.includes("RUN ended with status 0"), `${scene} printed:\n` + page.lines.join("\n"));
      assert.ok(page.lines.includes(`Isle Rush: 120 frames of ${scene}`), `${scene} printed:\n` + page.lines.join("\n"));
      await page.close();
    }
  } finally {
    await context.close();
  }
});

test("a real tap presses PLAY once, with no mouse copy of it", async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await open(context, "?scene=ThrowRace&log-events", phone);
    await page.waitFrames(30);
    await page.evaluate(() => {
      window.mouseCopies = 0;
      for (const t of ["mousedown", "mouseup", "click"])
        document.getElementById("canvas").addEventListener(t, () => window.mouseCopies++, true);
    });
    assert.equal(page.lines.filter((l) => / SectionStart /.test(l)).length, 0, "the race started before the tap");
    fs.writeFileSync(path.join(shotDir, "start.png"), await page.screenshot({ type: "png" }));
    const at = playAt(phone);
    await page.touchscreen.tap(at.x, at.y);
    await page.waitLine((l) => /^EVENT \d+ SectionStart/.test(l), 20000, "EVENT … SectionStart after the tap");
    await page.waitFrames((await page.evaluate(() => Module.isleFrames)) + 30);
    assert.equal(await page.evaluate(() => window.mouseCopies), 0, "the tap also arrived as mouse events");
    assert.equal(page.lines.filter((l) => / SectionStart /.test(l)).length, 1);
  } finally {
    await context.close();
  }
});

test("the desktop mouse presses PLAY too", async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await open(context, "?scene=ThrowRace&log-events", desktop);
    await page.waitFrames(30);
    const at = playAt(desktop);
    await page.mouse.click(at.x, at.y);
    await page.waitLine((l) => /^EVENT \d+ SectionStart/.test(l), 20000, "EVENT … SectionStart after the click");
  } finally {
    await context.close();
  }
});

test("a damaged stored settings file is set aside with a warning and the game starts from its defaults", async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await open(context, "", phone);
    await page.waitFrames(5);
    await page.evaluate(
      () =>
        new Promise((ok, fail) => {
          Module.FS.writeFile("/isle-rush-data/settings.json", '{"values": {"MaxPassedLevel": {"int": 4}');
          Module.FS.syncfs(false, (err) => (err ? fail(err) : ok()));
        })
    );
    await page.close();
    const again = await open(context, "", phone);
    // As on the desktop: the store is read before the game's console exists, so the warning goes to stderr.
    const warning = await again.waitLine((l) => /could not be read/.test(l), 30000, "about the damaged file");
    assert.match(warning, /The settings file \/isle-rush-data\/settings\.json could not be read .* the game starts from its defaults/);
    await again.waitFrames(10);
    const files = await again.evaluate(() => Module.FS.readdir("/isle-rush-data"));
    assert.ok(files.some((f) => f.startsWith("settings.json.damaged-")), files.join(" "));
  } finally {
    await context.close();
  }
});

test("a hidden tab stands still and goes on when shown", async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await open(context, "", phone);
    await page.waitFrames(10);
    const setHidden = (hidden) =>
      page.evaluate((hidden) => {
        Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
        Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
    await setHidden(true);
    const hiddenAt = await page.evaluate(() => Module.isleFrames);
    await new Promise((ok) => setTimeout(ok, 1000));
    assert.ok((await page.evaluate(() => Module.isleFrames)) <= hiddenAt + 1, "frames ran while hidden");
    await setHidden(false);
    await page.waitFrames(hiddenAt + 10, 10000);
  } finally {
    await context.close();
  }
});

test("an address with an option the page cannot take says so on the page", async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await open(context, "?data-dir=/tmp", phone);
    await page.waitLine((l) => /does not take 'data-dir'/.test(l), 20000, "refusing data-dir");
    await page.waitForFunction(() => /cannot be played/.test(document.getElementById("status").textContent), { timeout: 5000 });
  } finally {
    await context.close();
  }
});
