// make_demo: builds the demo game's data folder from its readable sources (UTF-8 texts under
// demo/): "velm.ini", the six tables, the pictures, the first stage's tile banks, map and scripts
// in the stage archive "s1map.bin". Fonts (render_fonts) and sound (sox, lame) are made apart.
//   make_demo <demo source folder> <data folder>
// Names on disk are UTF-8, as Wine shows the game's Big5 names to the file system.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "gameplay/settings_file.h"
#include "gameplay/tables.h"
#include "tools/big5_utf8.h"
#include "tools/formats/script_text.h"
#include "tools/formats/tile_set_file.h"
#include "tools/formats/vd_file.h"
#include "tools/formats/zip_writer.h"
#include "world/map_writer.h"

namespace {
std::string g_source, g_out;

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

// --- Pictures drawn by code (RGB565) ---

uint16_t Rgb(int r, int g, int b) {
    auto c = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    uint16_t p = uint16_t((c(r) >> 3) << 11 | (c(g) >> 2) << 5 | (c(b) >> 3));
    // 0 is transparent and pure green a shadow colour in the composition image
    return p == 0 ? 0x0841 : p == 0x07E0 ? 0x07E1 : p;
}

constexpr uint16_t kKey = 0xF81F;  // the sheets' colour key, their first pixel

struct Canvas {
    int w, h;
    std::vector<uint16_t> px;
    Canvas(int width, int height, uint16_t fill = 0) : w(width), h(height), px(size_t(width) * height, fill) {}
    void put(int x, int y, uint16_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
    }
    void rect(int x0, int y0, int x1, int y1, uint16_t c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) put(x, y, c);
    }
    void disc(int cx, int cy, int r, uint16_t c) {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) put(cx + x, cy + y, c);
    }
};

// A dark brown box with a gold frame (the text's colours stand out on it).
Canvas Panel(int w, int h, int shade = 0) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) c.rect(0, y, w, y + 1, Rgb(70 + 40 * y / h + shade, 48 + 25 * y / h + shade, 28 + shade / 2));
    const int t = w > 40 && h > 40 ? 4 : 1;
    const uint16_t gold = Rgb(220 + shade / 2, 180, 60);
    c.rect(0, 0, w, t, gold);
    c.rect(0, h - t, w, h, gold);
    c.rect(0, 0, t, h, gold);
    c.rect(w - t, 0, w, h, gold);
    return c;
}

Canvas Backdrop(int w, int h) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double hill = h * 0.55 + 40 * std::sin(x / 70.0) + 20 * std::sin(x / 23.0 + 1);
            uint16_t p = Rgb(90 + y / 4, 140 + y / 6, 230 - y / 5);                      // sky
            if (y > hill) p = Rgb(40 + (x + y) % 20, 120 - (y - int(hill)) / 4, 50);      // hills
            if (y > h * 0.78) p = Rgb(40, 90 + (x / 3 + y) % 30, 170 + (y % 7) * 4);     // lake
            c.put(x, y, p);
        }
    c.disc(w * 4 / 5, h / 6, h / 14, Rgb(255, 240, 180));  // sun
    return c;
}

Canvas Face(int w, int h) {
    Canvas c = Panel(w, h, 20);
    const int r = std::min(w, h) * 3 / 8;
    c.disc(w / 2, h / 2 + r / 4, r, Rgb(240, 200, 160));               // face
    c.rect(w / 2 - r, h / 2 - r + r / 4, w / 2 + r, h / 2 - r / 3, Rgb(30, 20, 20));  // hair
    c.put(w / 2 - r / 3, h / 2 + r / 6, Rgb(20, 20, 20));
    c.put(w / 2 + r / 3, h / 2 + r / 6, Rgb(20, 20, 20));
    c.rect(w / 2 - r / 3, h / 2 + r * 2 / 3, w / 2 + r / 3, h / 2 + r * 2 / 3 + 2, Rgb(160, 60, 60));
    return c;
}

// A walking sheet: columns frames a row, one row per facing, on the colour key.
Canvas WalkerSheet(int w, int h, int columns, int rows) {
    Canvas c(w, h, kKey);
    const int cw = w / columns, ch = h / rows;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            const int x0 = col * cw, y0 = row * ch, step = (col == 1 ? 0 : col == 0 ? -2 : 2);
            c.rect(x0 + cw / 2 - 6, y0 + ch - 18, x0 + cw / 2 - 2, y0 + ch - 2 + step, Rgb(60, 40, 30));   // legs
            c.rect(x0 + cw / 2 + 2, y0 + ch - 18, x0 + cw / 2 + 6, y0 + ch - 2 - step, Rgb(60, 40, 30));
            c.rect(x0 + cw / 2 - 8, y0 + ch - 34, x0 + cw / 2 + 8, y0 + ch - 16, Rgb(200, 40, 40));      // robe
            c.disc(x0 + cw / 2, y0 + ch - 40, 7, Rgb(240, 200, 160));                                   // head
            const int eyeX = row == 1 ? 3 : row == 3 ? -3 : 0;                                          // facing
            if (row != 2) {
                c.put(x0 + cw / 2 - 3 + eyeX, y0 + ch - 41, Rgb(10, 10, 10));
                c.put(x0 + cw / 2 + 3 + eyeX, y0 + ch - 41, Rgb(10, 10, 10));
            }
            c.put(x0, y0, kKey);
        }
    return c;
}

Canvas Chest(int w, int h) {
    Canvas c(w, h, kKey);
    for (int k = 0; k < 2; ++k) {
        const int x0 = k * w / 2;
        c.rect(x0 + 1, 5, x0 + w / 2 - 1, h - 1, Rgb(150, 90, 30));
        c.rect(x0 + 1, k ? 1 : 4, x0 + w / 2 - 1, k ? 3 : 7, Rgb(200, 160, 40));  // lid, up when opened
        c.rect(x0 + w / 4 - 1, 8, x0 + w / 4 + 1, 11, Rgb(250, 230, 90));
        c.put(x0, 0, kKey);
    }
    return c;
}

// A title button: a panel with its mark (1 an arrow down a road, 2 a scroll, 3 a gate).
Canvas MarkedButton(int w, int h, int mark, int shade) {
    Canvas c = Panel(w, h, shade);
    const int cx = w / 2, cy = h / 2;
    const uint16_t ink = Rgb(250, 230, 160);
    if (mark == 1) {
        c.rect(cx - 20, cy - 2, cx + 12, cy + 2, ink);
        for (int k = 0; k < 8; ++k) c.rect(cx + 12, cy - 8 + k, cx + 12 + k + 1, cy + 8 - k, ink);
    } else if (mark == 2) {
        c.rect(cx - 14, cy - 9, cx + 14, cy + 9, ink);
        for (int k = 0; k < 3; ++k) c.rect(cx - 10, cy - 5 + 5 * k, cx + 10, cy - 4 + 5 * k, Rgb(90, 60, 30));
    } else {
        c.rect(cx - 14, cy - 10, cx + 14, cy - 6, ink);
        c.rect(cx - 12, cy - 6, cx - 8, cy + 11, ink);
        c.rect(cx + 8, cy - 6, cx + 12, cy + 11, ink);
    }
    return c;
}

// A button's frames side by side, the strip its picture is cut from.
Canvas Strip(const std::vector<Canvas>& frames) {
    Canvas c(int(frames.size()) * frames[0].w, frames[0].h);
    for (size_t k = 0; k < frames.size(); ++k)
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < frames[k].w; ++x) c.put(int(k) * frames[k].w + x, y, frames[k].px[size_t(y) * frames[k].w + x]);
    return c;
}

Canvas Battle(int w, int h) {
    Canvas c = Backdrop(w, h);
    for (int y = h / 2; y < h; ++y) c.rect(0, y, w, y + 1, Rgb(110 - (y - h / 2) / 6, 90, 50));  // field
    return c;
}

void MakePictures() {
    std::istringstream lines(ReadSource("pictures.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == ';') continue;
        std::istringstream fields(line);
        std::string path, style;
        int w = 0, h = 0, a = 0, b = 0;
        fields >> path >> style >> w >> h >> a >> b;
        if (path.empty() || w <= 0 || h <= 0) Fail("pictures.txt: bad line " + line);
        for (char& ch : path)
            if (ch == '\\') ch = '/';
        std::vector<uint8_t> file;
        if (style == "panel") file = PlainVdFile(w, h, 1, Panel(w, h).px);
        else if (style == "backdrop") file = PlainVdFile(w, h, 1, Backdrop(w, h).px);
        else if (style == "battle") file = PlainVdFile(w, h, 1, Battle(w, h).px);
        else if (style == "face") file = PlainVdFile(w, h, 1, Face(w, h).px);
        else if (style == "button") file = PlainVdFile(2 * w, h, 1, Strip({Panel(w, h), Panel(w, h, 60)}).px);
        else if (style == "button3")
            file = PlainVdFile(3 * w, h, 1,
                               Strip({MarkedButton(w, h, a, 0), MarkedButton(w, h, a, 30), MarkedButton(w, h, a, 60)}).px); else if (style == "walker" && a > 0 && b > 0) file = SheetVdFile(a, b, w / a, h / b, WalkerSheet(w, h, a, b).px);
        else if (style == "chest") file = SheetVdFile(2, 1, w / 2, h, Chest(w, h).px);
        else Fail("pictures.txt: unknown style in " + line);
        WriteOut(path, file);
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
}

void MakeStage() {
    StageFiles stage;
    const std::vector<uint8_t> bank = CellSetFile(TileCells());
    for (const char* tileSet : {"TILE1", "TILE2", "TILE3", "TILE4", "TILE5"}) {
        stage.add(std::string("tile/") + tileSet + ".cel", bank);
        stage.add(std::string("tile/") + tileSet + ".tab", EmptyPatternTableFile());
    }
    MakeMap(stage, "S1-M01");

    ScriptFiles scripts;
    std::string error;
    if (!AssembleScripts(ToBig5(ReadSource("stage1.txt")), scripts, error)) Fail("stage1.txt: " + OnDisk(error));
    stage.add("cod/var.cod", scripts.variables);
    stage.add("cod/s1cod.lib", scripts.library);
    stage.add("cod/stage1.msg", scripts.messages);
    WriteOut("s1map.bin", stage.archive.finish());
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_demo <demo source folder> <data folder>\n");
        return 2;
    }
    g_source = argv[1];
    g_out = argv[2];
    mkdir(g_out.c_str(), 0755);
    MakeSettings();
    MakeTables();
    MakePictures();
    MakeStage();
    return 0;
}
