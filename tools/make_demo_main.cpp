// make_demo: builds the demo game's data folder from its readable sources (UTF-8 texts under
// demo/): "velm.ini", the six tables, the pictures and battle animations (tools/demo_art), the
// first stage's tile banks, map and scripts in the stage archive "s1map.bin" (and one archive per
// display pixel layout, "s1map-RGB565.bin" and "s1map-RGB555.bin"), and a placeholder stage in
// each of the other seven archives the game lists when it quits ("s2map.bin" on). Fonts
// (render_fonts) and sound (sox, lame) are made apart.
//   make_demo <demo source folder> <data folder> [label font file]
// The buttons' and screens' labels are drawn with the label font (the system's CJK font).
// Names on disk are UTF-8, as Wine shows the game's Big5 names to the file system.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "gameplay/tables_records.h"
#include "tools/big5_utf8.h"
#include "tools/demo_art/battle_figures.h"
#include "tools/demo_art/canvas.h"
#include "tools/demo_art/labels.h"
#include "tools/demo_art/pictures.h"
#include "tools/formats/anim_file_writer.h"
#include "tools/formats/script_text.h"
#include "tools/formats/tile_set_file.h"
#include "tools/formats/vd_file.h"
#include "tools/formats/zip_writer.h"
#include "world/map_records.h"
#include "world/map_writer.h"
#include "world/stage.h"

namespace {
std::string g_source, g_out;
// The system's CJK font (Debian's fonts-arphic-uming), the one the game's fonts are rendered from.
constexpr const char* kLabelFont = "/usr/share/fonts/truetype/arphic/uming.ttc";

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "make_demo: %s\n", what.c_str());
    std::exit(1);
}

// A Big5 text (a literal of this program) as the UTF-8 name it has on disk.
std::string OnDisk(const std::string& big5) {
    std::string utf8;
    if (!Big5ToUtf8(big5, utf8)) Fail("no CP950 converter");
    return utf8;
}

std::string ReadSource(const std::string& name) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile((g_source + "/" + name).c_str(), bytes)) Fail("cannot read " + g_source + "/" + name);
    return std::string(bytes.begin(), bytes.end());
}

std::string ToBig5(const std::string& utf8) {
    std::string big5;
    if (!Utf8ToBig5(utf8, big5)) Fail("no UTF-8 converter");
    return big5;
}

// Makes the folders of a "/" separated path below the data folder.
void MakeParents(const std::string& path) {
    for (size_t at = path.find('/', g_out.size() + 1); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0755);
}

void WriteOut(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const std::string path = g_out + "/" + relative;
    MakeParents(path);
    if (!WriteWholeFile(path.c_str(), bytes.data(), bytes.size())) Fail("cannot write " + path);
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// --- Settings and tables ---

void MakeSettings() {
    const std::string text = ToBig5(ReadSource("velm.ini"));
    if (!LoadSettingsText("velm.ini", reinterpret_cast<const uint8_t*>(text.data()), text.size()))
        Fail("demo/velm.ini does not read as the game's settings file");
    WriteOut("velm.ini", Bytes(text));
}

// Each table is read as the game reads it, then written by the game's writer (the portraits,
// which have none, as read).
void MakeTables() {
    struct Table {
        const char* name;
        bool (*load)(const char*, const uint8_t*, size_t);
        bool (*write)(const char*);
    } const tables[] = {
        {"人物.txt", LoadCharacterTableText, WriteCharacterTable},
        {"攻擊.txt", LoadAttackTableText, WriteAttackTable},
        {"物品.txt", LoadItemTableText, WriteItemTable},
        {"武器.txt", LoadWeaponTableText, WriteWeaponTable},
        {"怪物.txt", LoadMonsterTableText, WriteMonsterTable},
        {"肖像對照.txt", LoadPortraitTableText, nullptr},
    };
    const std::string folder = OnDisk("屬性");
    for (const Table& t : tables) {
        const std::string relative = folder + "/" + OnDisk(t.name);
        const std::string text = ToBig5(ReadSource(relative));
        if (!t.load(t.name, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
            Fail("demo/" + relative + " does not read as the game's table");
        const std::string path = g_out + "/" + relative;
        MakeParents(path);
        if (t.write ? !t.write(path.c_str()) : !WriteWholeFile(path.c_str(), text.data(), text.size()))
            Fail("cannot write " + path);
    }
}

// --- Pictures and animations drawn by code (RGB565) ---

// One line of pictures.txt: <path> <style> <numbers>...
void MakePicture(const std::string& line) {
    std::istringstream fields(line);
    std::string path, style;
    fields >> path >> style;
    std::vector<int> n;
    for (int v; fields >> v;) n.push_back(v);
    // A button's label follows its numbers.
    std::string label, rest;
    if (!fields.eof()) {
        fields.clear();
        fields >> label;
        if (fields >> rest) Fail("pictures.txt: bad number in " + line);
    }
    const bool labelled = style == "button" || style == "button3k" || style == "button3";
    if (!label.empty() && !labelled) Fail("pictures.txt: bad number in " + line);
    auto number = [&](size_t i) { return i < n.size() ? n[i] : 0; };
    const int w = number(0), h = number(1), a = number(2), b = number(3);
    const bool animation = style == "hero" || style == "bandit" || style == "slash";
    if (path.empty() || (!animation && (w <= 0 || h <= 0 || w > 4096 || h > 4096)))
        Fail("pictures.txt: bad line " + line);
    for (char& ch : path)
        if (ch == '\\') ch = '/';
    auto plain = [&](const Canvas& c) {
        if (c.w == 0) Fail("pictures.txt: the label font cannot draw " + line);
        return PlainVdFile(c.w, c.h, 1, c.px);
    };
    std::vector<uint8_t> file;
    if (style == "hero") {
        const AnimFileContent pose = HeroPose(w);
        if (pose.frames.empty()) Fail("pictures.txt: no such pose in " + line);
        file = AnimFile(pose);
    } else if (style == "bandit") file = AnimFile(Bandit());
    else if (style == "slash") file = AnimFile(BanditSlash());
    else if (style == "panel") file = plain(InsetPanel(w, h, a, b, number(4), number(5)));
    else if (style == "keyedpanel") file = plain(KeyedPanel(w, h));
    else if (style == "backdrop") file = plain(Backdrop(w, h));
    else if (style == "battle") file = plain(Battle(w, h));
    else if (style == "face") file = PlainVdFile(w, h, 3, TalkingFace(w, h).px);
    else if (style == "status") file = plain(StatusBackground(w, h));
    else if (style == "button" && a >= 0 && a < kMarkCount) file = plain(ButtonStrip(w, h, 2, a, true, label));
    else if (style == "button3k" && a >= 0 && a < kMarkCount) file = plain(ButtonStrip(w, h, 3, a, true, label));
    else if (style == "button3" && a >= kMarkRoad && a <= kMarkGate) file = plain(TitleButtonStrip(w, h, a, label));
    else if (style == "mark" && a > 0 && a < kMarkCount) file = plain(MarkPicture(w, h, a));
    else if (style == "walker" && a > 0 && b > 0 && w / a >= 2 * kWalkerFigureX && h / b >= kWalkerFeetY + 4)
        file = SheetVdFile(a, b, w / a, h / b, WalkerSheet(w, h, a, b).px);
    else if (style == "chest") file = SheetVdFile(2, 1, w / 2, h, Chest(w, h).px);
    else if (style == "cellmarks" && w == 136 && h == 16) file = plain(CellMarks());
    else if (style == "digits" && w == 12 * h) file = plain(DigitStrip(h));
    else if (style == "gauge") file = plain(GaugeStrip(w, h));
    else if (style == "icons" && a > 0 && w % a == 0 && h % a == 0 && b >= 1 && b <= 3) file = plain(IconSheet(w, h, a, b));
    else if (style == "scroll" && w * 7 == h * 3) file = plain(ScrollSkin(w / 3));
    else if (style == "thing") file = plain(ThingBackground(w, h, a));
    else if (style == "shop") file = plain(ShopBackground(w, h));
    else Fail("pictures.txt: unknown style in " + line);
    WriteOut(path, file);
}

void MakePictures() {
    std::istringstream lines(ReadSource("pictures.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        MakePicture(line);
    }
}

// --- The first stage ---

// Bank 1 cells (0 and 1 are cleared when a bank loads).
enum Tile { kGrass = 2, kPath = 3, kRock = 4, kWater = 5, kTree = 6 };

std::vector<uint16_t> TileCells() {
    std::vector<uint16_t> cells(size_t(7) * kTileCellPixels, 0);
    auto cell = [&](int n, const std::function<uint16_t(int, int)>& f) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) cells[size_t(n) * kTileCellPixels + y * 16 + x] = f(x, y);
    };
    cell(kGrass, [](int x, int y) { return (x * 7 + y * 13) % 11 == 0 ? Rgb(70, 160, 60) : Rgb(60, 140, 50); });
    cell(kPath, [](int x, int y) { return (x * 5 + y * 3) % 9 == 0 ? Rgb(170, 140, 90) : Rgb(190, 160, 110); });
    cell(kRock, [](int x, int y) { return (x == 0 || y == 0) ? Rgb(150, 150, 150) : Rgb(100, 95, 90 + (x ^ y) % 16); });
    cell(kWater, [](int x, int y) { return (y + x / 4) % 6 == 0 ? Rgb(150, 190, 250) : Rgb(50, 90, 200); });
    // The tree: a crown over a trunk, 0 around it (an overlay's 0 shows the cell beneath)
    cell(kTree, [](int x, int y) {
        const int dx = x - 8, dy = y - 6;
        if (dx * dx + dy * dy < 36) return Rgb(20, 90 + (x + y) % 3 * 20, 30);
        if (x >= 7 && x <= 8 && y >= 11) return Rgb(100, 60, 30);
        return uint16_t(0);
    });
    return cells;
}

struct StageFiles {
    ZipWriter archive;
    void add(const std::string& name, const std::vector<uint8_t>& bytes) { archive.add("s1map/" + name, bytes); }
};

void MakeMap(StageFiles& stage, const std::string& name) {
    std::istringstream lines(ReadSource("s1map/" + name + ".txt"));
    std::vector<std::string> rows;
    std::string line, boxItem;
    int boxCount = 1;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line.rfind("box ", 0) == 0) {
            std::istringstream f(line.substr(4));
            f >> boxItem >> boxCount;
            continue;
        }
        rows.push_back(line);
    }
    if (rows.empty() || rows[0].size() > 240 || rows.size() > 180) Fail(name + ": a map of 1 to 240 by 1 to 180 cells");
    const int width = int(rows[0].size()), height = int(rows.size());
    // The world's own grids, written by the editor's encoders.
    auto cells = std::make_unique<MapCell[][kMapMaxWidth]>(kMapMaxHeight);
    auto attributes = std::make_unique<CellAttribute[][kMapMaxWidth]>(kMapMaxHeight);
    std::vector<TreasureBox> boxes;
    MapFileParts parts;
    const std::string item = ToBig5(boxItem);
    int itemNumber = -1;
    for (int i = 0; i < g_itemCount; ++i)
        if (item == g_items[i].name) itemNumber = i;
    for (int y = 0; y < height; ++y) {
        if (int(rows[y].size()) != width) Fail(name + ": rows of different lengths");
        for (int x = 0; x < width; ++x) {
            MapCell& c = cells[y][x];
            CellAttribute& attribute = attributes[y][x];
            c = MapCell{};
            c.baseTile = kGrass;
            attribute = kCellPassable;
            switch (rows[y][x]) {
                case '.': break;
                case '=': c.baseTile = kPath; break;
                case '#': c.baseTile = kRock; attribute = 0; break;
                case '~': c.baseTile = kWater; attribute = 0; break;
                case 'T':  // an overlay of bank 1 at height 1
                    c.overlayCount = 1;
                    c.overlayBank[0] = 0;
                    c.overlayHeight[0] = 1;
                    c.overlayTile[0] = kTree;
                    attribute = 0;
                    break;
                case '@':
                    c.baseTile = kPath;
                    parts.header.entryX = x;
                    parts.header.entryY = y;
                    break;
                case 'E': c.baseTile = kPath; attribute = kCellPassable | kCellStepTrigger | 1; break;  // script 1
                case 'B': {
                    if (itemNumber < 0) Fail(name + ": the box's item is not in the item table");
                    TreasureBox box{};
                    box.number = itemNumber;
                    box.count = boxCount;
                    box.cellX = x;
                    box.cellY = y;
                    boxes.push_back(box);
                    attribute = 0;
                    break;
                }
                default: Fail(name + ": unknown cell " + std::string(1, rows[y][x]));
            }
        }
    }
    parts.width = width;
    parts.height = height;
    parts.cells = cells.get();
    parts.attributes = attributes.get();
    parts.boxes = boxes.data();
    parts.boxCount = int(boxes.size());
    stage.add(name + ".map", EncodeMapFile(parts));
    stage.add(name + ".npc", EncodeObjectFile(ObjectTables{}));
    // The object list, as the editor's object save writes it: the stage then has the folder
    // "lst\" that the save writes it into (a ZIP holds folders only through their files).
    const std::string list = "lst/" + name + ".lst";
    stage.add(list, Bytes(EncodeObjectList((".\\s1map\\lst\\" + name + ".lst").c_str(), ObjectTables{})));
}

// The stage archive for each display pixel layout (the game draws tile banks as stored, so the
// player's start-up puts the one of the chosen layout in place as "s1map.bin"); "s1map.bin" itself
// is the RGB565 one, the layout the setup programs leave by default.
void MakeStage() {
    ScriptFiles scripts;
    std::string error;
    if (!AssembleScripts(ToBig5(ReadSource("stage1.txt")), scripts, error)) Fail("stage1.txt: " + OnDisk(error));
    const std::vector<uint16_t> cells = TileCells();
    const struct {
        const char* layout;
        std::vector<uint16_t> cells;
        bool asDefault;
    } layouts[] = {{"RGB565", cells, true}, {"RGB555", CellsInRgb555(cells), false}};
    for (const auto& l : layouts) {
        StageFiles stage;
        const std::vector<uint8_t> bank = CellSetFile(l.cells);
        for (const char* tileSet : {"TILE1", "TILE2", "TILE3", "TILE4", "TILE5"}) {
            stage.add(std::string("tile/") + tileSet + ".cel", bank);
            stage.add(std::string("tile/") + tileSet + ".tab", EmptyPatternTableFile());
        }
        MakeMap(stage, "S1-M01");
        stage.add("cod/var.cod", scripts.variables);
        stage.add("cod/s1cod.lib", scripts.library);
        stage.add("cod/stage1.msg", scripts.messages);
        const std::vector<uint8_t> archive = stage.archive.finish();
        WriteOut(std::string("s1map-") + l.layout + ".bin", archive);
        if (l.asDefault) WriteOut("s1map.bin", archive);
    }
}

// The other stage archives the game lists when it quits (the title's quit deletes the files each
// holds, and a missing one ends the game with exit code 1): each holds a placeholder stage, the
// script files of a stage without scripts, which nothing in the demo enters.
void MakePlaceholderStages() {
    ScriptFiles scripts;
    std::string error;
    if (!AssembleScripts("", scripts, error)) Fail("the placeholder stage's scripts: " + error);
    for (int i = 0; i < kStageArchiveCount; ++i) {
        const std::string archive = StageArchiveName(i);
        if (archive == "s1map.bin") continue;
        const std::string folder = archive.substr(0, archive.size() - 4);  // "s4_2map"
        const std::string number = folder.substr(1, folder.size() - 4);     // "4_2"
        ZipWriter zip;
        zip.add(folder + "/cod/var.cod", scripts.variables);
        zip.add(folder + "/cod/s" + number + "cod.lib", scripts.library);
        zip.add(folder + "/cod/stage" + number + ".msg", scripts.messages);
        WriteOut(archive, zip.finish());
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: make_demo <demo source folder> <data folder> [label font file]\n");
        return 2;
    }
    g_source = argv[1];
    g_out = argv[2];
    const char* font = argc == 4 ? argv[3] : kLabelFont;
    if (!OpenLabelFont(font)) Fail(std::string("cannot open the label font ") + font);
    mkdir(g_out.c_str(), 0755);
    MakeSettings();
    MakeTables();
    MakePictures();
    MakeStage();
    MakePlaceholderStages();
    return 0;
}
