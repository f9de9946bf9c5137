// MapWorld, the world map: cells, attributes, map objects, treasure boxes, the party and object
// walkers, the view and the world mode; and its one object g_mapWorld.
//
// The operations live in files by concern: map_world.cpp (construction, reset, the view, small
// accessors), map_world_player.cpp (the player's placement), map_world_load.cpp (map and object
// files), map_world_sound.cpp (the walking sound), and the files of rendering, path search,
// interaction, actors, the saved-game part and the editor.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "media/anim.h"
#include "media/video.h"
#include "world/map_path.h"
#include "world/map_records.h"
#include "world/map_writer.h"
#include "world/map_world_sound.h"
#include "world/walker.h"
#include "world/world_surface.h"

// World modes: what the walking tick does (values 2, 3, 6 and 12 are not used).
enum WorldMode : int32_t {
    WMODE_SCRIPT = 0,      // the script interpreter runs
    WMODE_WALK = 1,        // the player walks
    WMODE_ANIM = 4,        // waiting for the one-shot animation
    WMODE_SCROLL = 5,      // smooth scroll of the view
    WMODE_FADEIN = 7,
    WMODE_FADEOUT = 8,
    WMODE_WAITACTOR = 9,   // waiting for the watched actor
    WMODE_WAITNPCS = 10,   // waiting for the watched path objects; every cell is walkable
    WMODE_BLENDIN = 11,
    WMODE_WAITPLAYER = 13, // waiting for the player's walk
};

// The pending event of a treasure box, and the hovered marker of box n (kHoveredBoxBase + n).
constexpr int32_t kBoxEvent = 10000;
constexpr int32_t kHoveredBoxBase = 10000;
constexpr int32_t kNoHoveredMarker = -1;
// "Empty" depth: the byte 0x6F in each of the four bytes of an entry.
constexpr int32_t kEmptyDepth = 0x6F6F6F6F;

// The bytes of a map file and of the object file beside it, held in memory by the caller.
struct MapFileImages {
    const uint8_t* map = nullptr;
    size_t mapSize = 0;
    const uint8_t* objects = nullptr;  // null: there is no object file
    size_t objectsSize = 0;
};

class MapWorld {
public:
    // Builds the world with no map, dirty set, and runs Reset. Everything the world holds is
    // allocated here: loading a map or placing an actor allocates nothing in the world itself.
    MapWorld();
    MapWorld(const MapWorld&) = delete;
    MapWorld& operator=(const MapWorld&) = delete;

    // The operations, in slot order, each comment beginning with its slot. The saved-game part
    // (85, 87) lives in map_world_save.cpp, the editor's slots (71-80) in map_world_writers.cpp and
    // map_world_edit*.cpp.
    //
    // Interaction (map_world_interaction.cpp): the action key, clicks on objects, boxes and event
    // cells, step triggers and random encounters. Event n runs script n - 1 while its trigger flag
    // is on; an object's event is its script number + 1; kBoxEvent opens the selected box. Hit
    // kinds: 0 to 3 an object (index its record), MAPOBJ_TREASURE_BOX (index the box),
    // MAPOBJ_CELL_EVENT (index the event), -1 nothing. Screen points are window pixels.
    //
    // Actors, party followers and placed animations (map_world_actors.cpp). Names are looked up
    // with FindNamedRecord; an unknown name places, removes and plays nothing. A kind index taken
    // from a script or a saved game is always checked against its table.

    // 0: opens the looping walking sound "soundmp3\walk.mp3" when there is a digital driver, at
    // g_effectVolume and 5000 loops, without starting it.
    virtual void OpenWalkSound();
    // 1: forgets the map's actors, objects and state (not the placed-actor registry).
    virtual void Reset();
    // 2: pauses and closes the walking sound.
    virtual void CloseWalkSound();
    // 3: reads the map file at path and the object file beside it, keeping the party. A map file
    // that cannot be read (missing, or not a well-formed map) is logged and shown with the map-file
    // error box, and the world then holds an empty map of 0 by 0 cells. Returns true when the map
    // file was read.
    virtual bool LoadMap(const char* path);
    // 4: the same for a restored saved game: keeps the actor list and the placed-actor registry.
    virtual bool ReloadMap(const char* path);
    // 5: nothing.
    virtual void EmptyHookA();
    // 6, 7: the map's size in cells.
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    // 8: after the player's move: a step trigger it stopped on becomes pending (once until it stands
    // on an ordinary cell or GoBack(-1)); on a new ordinary cell a random encounter may start (the
    // clock modulo the encounter divisor 0, encounters on, a monster in the encounter list). In
    // world modes other than 1, and between cells, it only keeps the view on the player. Returns 0.
    virtual int CheckStep();
    // 9: stops the player where it stands (nothing without a player).
    virtual void HaltPlayer();
    // 10: 1 when cell (x, y) has its passable bit; 0 for a cell outside the map.
    virtual int IsPassable(int x, int y) const;
    // 11: one frame by world mode onto the surface (map_world_frame.cpp); then, while
    // g_recordFrames is set, the frame recorder.
    virtual void PaintFrame(WorldSurface* surface, int ignored);
    // 12: the view at the player's window, the objects and the editor's status line.
    virtual void RenderView(WorldSurface* surface, int ignored);
    // 13: redraws the tiles (base and the overlays in front) around a walker; 14: only the
    // overlays in front of it. Cells outside the view or the map are left alone.
    virtual void EraseActor(const Walker* walker);
    virtual void OccludeActor(const Walker* walker);
    // 15: nothing (called once at start-up with a spare image).
    virtual void BindAuxImage(VIDEO* image, int a, int b, int c, int d, int e, int f);
    // 16: draws the view through image from now on (its pixel buffer and width are remembered).
    virtual void BindRenderImage(VIDEO* image);
    // 17: the actor list becomes party walker 0 alone (set up from party-name entry 0), the
    // player and the chain tail. Entry 0 counts as placed, so adding it again links nothing.
    virtual void ResetActors(int ignored);
    // 18: fills party-name entry n (0 to 19; others are ignored); the party-name count grows to
    // n + 1 when needed.
    virtual void SetPartyName(int n, const char* name, const char* image);
    // 19: nothing.
    virtual void EmptyHookB(int a, int b);
    // 20: previous origin = origin; the depth buffer becomes empty and every map cell of the
    // view and its margin is drawn into the render image: the base tile, then each overlay (only
    // overlay layer when layer is 0 to 5; every one for -1). Cells outside the map keep their
    // pixels; tiles whose bank or number lies outside the tile banks are not drawn.
    virtual void FullRedraw(int layer);
    // 21: remembers the origin as the previous origin, then centres the view on cell (x, y):
    // origin (x - 20, y - 15), x limited to width - 39 and then to 0 or more, y to height - 29 and
    // then to 0 or more.
    virtual void CenterView(int x, int y);
    // 22: the view origin in cells.
    virtual void GetViewOrigin(int& x, int& y) const;
    // 23: the player's cell (its pixel position shifted right by 4); (0, 0) without a player.
    virtual void GetPlayerCell(int& x, int& y) const;
    // 24: (player cell - view origin) * 16 in each axis.
    virtual void GetPlayerScreenPos(int& x, int& y) const;
    // 25: previous origin = origin; moves the render image and the depth buffer one cell for the
    // view's move (bits 1 up, 2 right, 4 down, 8 left, or two of them) and redraws the exposed
    // row and column strips; any other value only updates the previous origin.
    virtual void ScrollRedraw(int bits);
    // 26: centres the view on the player, redraws it whole and starts a smooth scroll of dx, dy
    // quarter cells; 27: back to world mode 0 once both scroll counters are 0.
    virtual void StartScroll(int dx, int dy);
    virtual void EndScroll();
    // 28: walks the player to the cell under screen point (x, y) (the click; moved one cell
    // right for the other parity, and with g_snapWalkTarget one diagonal further past a blocked
    // cell). 1 when a path was queued; 0 leaves the player without steps.
    virtual int WalkToPoint(int x, int y);
    // 29: fills the local path grid around (a, b) and returns its origin; a and b both -100
    // centre it on start (a map cell), else (a, b) is the view origin and start and goal are
    // relative to it, moved with the grid at the map's edges. allPassable ignores the passable
    // bits inside the map.
    virtual void BuildPathGrid(int& outA, int& outB, int a, int b, int& startX, int& startY, int& goalX,
                               int& goalY, PathGrid& grid, int allPassable) const;
    // 30: queues one diagonal step of the player for arrow direction 1 to 4 (left, down, right,
    // up), only in world modes 0 and 1 and only while it stands on its target.
    virtual void StepPlayer(int direction);
    // 31: walks the player to map cell (x, y); 1 when a path was queued.
    virtual int WalkPlayerTo(int ignored, int x, int y);
    // 32: -1 forgets the last step event; otherwise walks the player two cells back, forgets the
    // last step event and waits for the walk (world mode 13). Returns 1.
    virtual int GoBack(int n);
    // 33: walks the party member of that name to map cell (x, y); 0 when there is none or no path.
    virtual int WalkActorTo(const char* name, int x, int y);
    // 34: the party member walks the recorded path of the SCRIPT object (both by name) as the
    // watched actor, starting with a walk to the object's start cell. 0 when either is missing.
    virtual int SwitchActor(const char* member, const char* object);
    // 35: which 1: no player or the player is idle; which 0: no watched actor, or it is idle at
    // the end of its switched path.
    virtual int IsWalkDone(int which);
    // 36: takes a party member out of the follower chain (it stays placed and listed, so it can
    // walk alone) and relinks the chain from the player. Returns the party index of the chain's
    // last member, or -1 for an unknown name.
    virtual int UnlinkPartyMember(const char* name);
    // 37: walks any walker to map cell (x, y) on a grid centred on it (a walker with a tag walks
    // through impassable cells of the map). 1 when a path was queued.
    virtual int WalkActor(Walker* walker, int ignoredA, int ignoredB, int x, int y);
    // 38: LoadMap, a full redraw and the player's queued steps dropped.
    virtual bool EnterMap(const char* path);
    // 39: with skip 0, puts the player at pixel (x * 16, y * 16) with the facing and centres the
    // view on (x, y); with skip nonzero, nothing. Without a player only the view is centred.
    virtual void PlacePlayer(int skip, int x, int y, int facing);
    // 40: centres the view on the player's cell (no centring without a player) and marks the
    // world dirty.
    virtual void RecenterOnPlayer();
    // 41, 42: nothing.
    virtual void EmptyHookC();
    virtual void PrepareScriptedMove();
    // 43: the action key's search: the event of the player's cell (without a step trigger), else
    // the nearest object actor closer than 32 pixels (kind 3: its centre minus its radius).
    virtual void UseNearest();
    // 44: UseNearest in world mode 1; nothing otherwise.
    virtual void OnActionKey(int key);
    // 45: the world mode.
    virtual int GetWorldMode() const;
    // 46: nothing (tile animations are carried, not played).
    virtual void TickTileAnims();
    // 47: opens the A16 object's file on the one-shot player with the frame delay; returns 1 when
    // it opened (the one-shot animation is then active), else 0.
    virtual int PlayOnceAnim(const char* name, int delay);
    // 48: the frame range of the one-shot animation.
    virtual void SetOnceAnimRange(int first, int last);
    // 49: actor n of the list (the player for -1) is idle; 1 for an index outside the list.
    virtual int IsActorIdle(int n);
    // 50, 51: hides or shows the player and its followers.
    virtual void HidePlayer();
    virtual void ShowPlayer();
    // 52: sets the world mode; modes 7 and 11 also mark dirty with transition counter 0, mode 8
    // marks dirty with counter 4.
    virtual void SetWorldMode(int mode);
    // 53: once the one-shot animation is no longer active, marks dirty and sets world mode 0.
    virtual void EndAnimWait();
    // 54: a finished fade in or blend (counter 4) or fade out (counter 0) returns to world mode 0
    // with a full redraw; nothing in any other mode.
    virtual void EndTransition();
    // 55: writes the placement into the registry, then places by kind: 0 and 20 a SCRIPT object
    // (20 watched: a 0 still, 1 animated and removed once its path is done, 2 animated), 1 POS,
    // 2 REGION (a: animate), 3 FREEPOS, 4 an A16 animation (a: preload, b: preloaded action; 16
    // at most, 0 returned when full), 5 a party member ((0, 0) joins at the chain's end, a = -1
    // becomes the leader, else stands on cell (a, b) unlinked), 7 the held animation (a 0 close,
    // 1 open and show frames b, b + 1, 2 show them). A record placed already is not placed again.
    // A full actor list refuses the placement with a log line. Returns the actor count - 1.
    virtual int AddActor(int kind, const char* name, int a, int b);
    // 56: AddActor, its result kept as the last tracked actor.
    virtual int AddActorTracked(int kind, const char* name, int a, int b);
    // 57: deletes the registry entry, then removes the placement: the walker leaves the actor
    // list, a party member leaves the chain (and the game's party), a placed animation's later
    // places move down one. A SCRIPT object placed as kind 20 and removed as kind 0 keeps its
    // kind-20 registry entry.
    virtual void RemoveActor(int kind, const char* name);
    // 58: the render image is redrawn whole on the next paint.
    virtual void SetDirty();
    // 59: the treasure boxes, placed animations and actors (in order of their y) into a 640 x 480
    // scene buffer with rows of 640 pixels, the window's top-left at (ox, oy) of the render image,
    // depth-tested against the map's overlays; sets the hovered marker and the debug caption.
    virtual void DrawObjects(uint16_t* buffer, int ox, int oy);
    // 60: EraseActor for every actor.
    virtual void EraseAllActors();
    // 61: advances every actor one tick: the watched actor's switched path, the SCRIPT objects'
    // paths, queued and wandering steps, the walkers' movement; then the walking sound.
    virtual void UpdateActors();
    // 62: opens the A16 object's file on the held player; it is active when it opened.
    virtual void OpenHeldAnim(const char* name, int delay);
    // 63: the held animation is no longer shown.
    virtual void CloseHeldAnim();
    // 64: while the held animation is active, plays frames first to last - 1 and steps once.
    virtual void ShowHeldAnimFrames(int first, int last);
    // 65: makes the hit pending (kind and index as a hit test reports them; a box is selected).
    // Returns 1.
    virtual int SetPendingEvent(int kind, int index);
    // 66: the event that SetPendingEvent would make pending: the event number, kBoxEvent for a box,
    // -1 for another kind or an object record outside its table (SetPendingEvent then changes
    // nothing).
    virtual int EventOfObject(int kind, int index);
    // 67: HitTestObject without side effects (the hovered marker stays).
    virtual int FindInteraction(int x, int y, int* kind, int* index);
    // 68: what a click at (x, y) reaches: the hovered or a nearby unopened box (true at any
    // distance, the hovered marker is cleared), else the hovered object or the event cell under
    // the pointer, true only within 160 pixels of the player. False for nothing (kind -1).
    virtual int HitTestObject(int x, int y, int* kind, int* index);
    // 69: the cursor code for the pointer in world mode 1: 10000 + the hovered marker when it is
    // above 0, else the enabled event of the cell under it; 0 for nothing and for a step trigger.
    virtual int HotSpotAtCursor();
    // 70: one step of the blend from the surface's old picture to the new view.
    virtual void PaintBlend(WorldSurface* surface, int ignored);
    // Editing at the pointer (screen pixels of the 640 x 480 window; the cell under them is
    // (x >> 4) + view x, (y >> 4) + view y). Cells outside the map are never changed. Each sets
    // the dirty flag.
    // 71: each cell under the brush gets event & 0x1FFF, no bit 13 and the step trigger when
    // stepFlag is nonzero; its passable bit and bits 16-31 stay.
    virtual void PaintEvent(int x, int y, int event, int stepFlag);
    // 72: the base tile of the cell; a tile outside 0 to 14999 is refused.
    virtual void SetBaseTile(int x, int y, int tile);
    // 73: the height of overlay layer of the cell (when the cell has it): 8 for delta 100, 255
    // for -100, else height + delta wrapping in 8 bits.
    virtual void AdjustLayerHeight(int x, int y, int layer, int delta);
    // 74: each cell under the brush gets g_editPassable as its passable bit.
    virtual void PaintPassable(int x, int y);
    // 75: mode 4: the heights of overlay layer over the view's cells, and the tile number of the
    // cell under the pointer (the only mode there is).
    virtual void DrawEditorOverlay(int mode, int layer, WorldSurface* surface);
    // 76: writes the current map to g_mapPath in the current form, the header's size and counts
    // refreshed from the world (the entry cell and facing as edited). The file is replaced only
    // when it was written whole; a file that cannot be written is shown with the map-file error
    // box. Returns true when written.
    virtual bool SaveMap();
    // 77: would derive the passable bits and the overlay heights from the tiles; no tile carries
    // such a property, so the cells are left as they are.
    virtual void RecomputeWalkBits();
    // 78: RecomputeWalkBits, then SaveMap.
    virtual bool RebuildAndSaveMap();
    // 79: adds 2 to the cell x of every A16 object; when the map's object file was read, writes
    // the object files (SaveNpcFiles with folder and name). False when a write failed.
    virtual bool ShiftA16Objects(const char* folder, const char* name);
    // 80: writes the object list "folder\lst\name.lst" and the object file "folder\name.npc";
    // each that cannot be written is shown with the map-file error box (the other is still
    // written). True when both were written. When the last load refused the map's object file,
    // the tables hold none of its objects: while the file is there nothing is written, and its
    // path is logged and shown with the map-file error box. Nor is a file written that the
    // loader would refuse (the reason logged, the box shown).
    virtual bool SaveNpcFiles(const char* folder, const char* name);
    // 81: takes the pending event. A box is opened (remembered in the story flags, its content given
    // with its result line, MWM_CHESTTEXT sent) and 0 returned; another event pauses the walking
    // sound and is returned while its script's trigger flag is on. An event outside the script
    // table is dropped and logged. 0 when nothing is to start.
    virtual int RunInteraction();
    // 82: 1 in world mode 10, else the passable bit of the cell holding pixel (x, y).
    virtual int CanWalk(int x, int y) const;
    // 83: 0 while a watched SCRIPT object that animates has not finished its path, else 1.
    virtual int AllNpcsDone();
    // 84: removes every SCRIPT object that is watched, marked for removal and finished.
    virtual void PurgeFinishedNpcs();
    // 85: writes the map part of a saved game (header, party entries, other entries).
    [[nodiscard]] virtual bool SaveState(FILE* file);
    // 86: scales the surface's 640 x 480 screen into image (map_thumbnail.cpp); nothing when either
    // is missing or the surface cannot be locked.
    virtual void MakeThumbnail(WorldSurface* surface, VIDEO* image);
    // 87: checks a map part read into memory (size bytes, nothing after it) and only then restores
    // it: the party becomes the hero alone, the saved map is reloaded and the registry replayed.
    // A damaged part changes nothing and returns false.
    [[nodiscard]] virtual bool LoadState(const uint8_t* bytes, size_t size);
    // 88: the registry entry of kind 5 with that name, or of that other kind and name; -1 when
    // none or while the registry is disabled.
    virtual int FindPlacedActor(int kind, const char* name);
    // 89: updates or appends the entry (a full table ignores it); 1, or -1 while disabled.
    virtual int SetPlacedActor(int kind, const char* name, int a, int b);
    // 90: deletes the entry, the later ones moving down; 1, or -1 while disabled.
    virtual int DeletePlacedActor(int kind, const char* name);
    // 91: copies the surface's 640 x 480 pixels into g_savedScreen; 92: copies them back.
    virtual void SaveScreen(WorldSurface* surface);
    virtual void RestoreScreen(WorldSurface* surface);

    // Declared after the last operation, so that the operations keep their slots.
    virtual ~MapWorld();

    // LoadMap on the two files' bytes in memory; path names the map (battle backgrounds, opened
    // boxes, messages) but nothing is read from a file. A null object image is a missing file.
    bool LoadMapImages(const char* path, const MapFileImages& images);

    // The saved-game part (world/map_world_save.cpp).
    // True when bytes hold exactly one well-formed map part.
    [[nodiscard]] static bool IsValidState(const uint8_t* bytes, size_t size);

    // Actors (map_world_actors.cpp).
    // The editor's view of every object: each object of kinds 0 to 3 that is not placed is added
    // (a = 0 for kinds 0 and 1, 1 for kinds 2 and 3) and its active byte set to 3.
    void ShowAllNpcs();
    // Empties both registries: a new game starts with no placements (a restored game reads its own).
    void ClearPlacedActors();
    // The list position of walker, or -1.
    int FindActorIndex(const Walker* walker) const;
    // Removes list entry i (nothing unless 0 <= i < the actor count); later entries move down.
    void RemoveActorAt(int i);
    // One drawing step of the one-shot animation, holding its last frame; it becomes inactive
    // when it reports its end. Called by the drawing of the objects.
    void StepOnceAnim();
    // Placed animation n (0 to 15) with its player, in place order.
    SpriteAnim& PlacedAnim(int n) { return placedAnims_[placedAnimOrder_[n]]; }
    int PlacedAnimObject(int n) const { return placedAnimObjects_[n]; }
    int PlacedAnimCount() const { return placedAnimCount_; }
    int OnceAnimActive() const { return onceAnimActive_; }
    int HeldAnimActive() const { return heldAnimActive_; }
    SpriteAnim& OnceAnim() { return onceAnim_; }
    SpriteAnim& HeldAnim() { return heldAnim_; }
    const PlacedActor& PartyRegistryEntry(int i) const { return partyRegistry_[i]; }
    const PlacedActor& OtherRegistryEntry(int i) const { return otherRegistry_[i]; }

    // --- The editor's side (map_world_writers.cpp, map_world_edit*.cpp) ---

    // The five object tables as the writers take them.
    ObjectTables GetObjectTables() const;

    // Moves the edit walker of a selected object of kinds 0 to 3 to the pointer and then to the
    // snapped cell. The outputs are the pointer cell; the result its event (0 outside the map).
    int MouseToCell(int x, int y, int& outX, int& outY);
    // The placement cell by g_pointType: for kinds 0 to 2 from the edit walker (SnapOdd,
    // SnapEven, or its cell), for anything else the pointer cell, moved one cell right to the
    // asked parity (left at the last column). Always a cell of the map.
    void SnapCell(int& outX, int& outY);
    // The edit walker's cell on the map, moved as SnapCell to an odd (even) x + y; nothing for
    // kinds 4, 100 and none.
    void SnapOdd(int& x, int& y);
    void SnapEven(int& x, int& y);
    int32_t* GetBrushMask() { return brushMask_; }  // 4 by 4, row-major, nonzero covers
    void GetViewCell(int& x, int& y) const;
    void SetViewCell(int x, int y);
    // CenterView on the walker's cell; nothing for null.
    void CenterOnWalker(const Walker* walker);
    // The actor of kinds 0 to 3 nearest the pointer (its walker's foot point; for kind 3 its
    // centre less its radius), the first of equals; kind -1 when none lies within 32 pixels.
    void FindNearestActor(int x, int y, int& outKind, int& outIndex) const;
    // The same giving the object's record itself (null for none).
    void FindObjectAt(int x, int y, int& outKind, void*& outRecord);
    // Selects the object nearest the pointer (a current selection is dropped first); its edit
    // copy, or null when none is near.
    void* PickActorAt(int x, int y);
    // Drops the current selection and selects object index of kind (0 to 4, or 100 a box): the
    // record is copied into the kind's edit copy and the view centred on it; an object of kinds 0
    // to 3 leaves the actor list and is shown by its edit walker. Returns the edit copy; null
    // (nothing selected) for an unknown kind or an index outside the table.
    void* SelectObject(int kind, int index);
    // Ends the selection; with keep the edit copy is written over the record. An object of kinds
    // 0 to 3 is listed again (set up from its record), with its former active byte, or 3 (shown
    // by the editor) when it had none.
    void CommitSelection(int keep);
    // Deletes the selected object or box (not an A16 object) from its table, the later ones
    // moving down; then every object of kinds 0 to 3 is shown again.
    void DeleteSelection();
    // Appends a new object of kind (0 to 4, or 100 a box) with its fields set around the view's
    // centre; null when the table is full (60 objects, 20 boxes) or kind is unknown.
    void* NewObject(int kind, int& outIndex);
    // Sets the edit walker up again from the edit copy (kinds 0 to 3).
    void SetupEditedWalker();
    // Forgets the selection without writing or listing anything (another map is loading). The
    // editor's object tool that placed the selection ends with it; the tile and height tools stay.
    void DropSelection();
    // Every object shown by ShowAllNpcs leaves the actor list and gets active byte 0.
    void HideShownNpcs();
    // Every actor of kinds 0 to 3 leaves the actor list; the active bytes stay.
    void RemoveNpcActors();
    // One label per object of kind (0 to 4: its name; 100: "(x,y)" and the box's content), each
    // cut to 19 bytes at a character boundary; outCount is the table's count.
    void ListLabels(int kind, char (*outLabels)[20], int& outCount) const;
    int GetSelectedKind() const { return editSelectedKind_; }
    int GetSelectedIndex() const { return editSelectedIndex_; }
    Walker* GetEditWalker() const { return editWalker_; }

    // The editor's frame (map_world_edit_view.cpp): the whole view with its cell marks, actors,
    // objects and the edit cursor onto the surface.
    void RenderEditorView(WorldSurface* surface);
    // The base tiles and overlay layer alone, without marks, then the layer's heights.
    void RenderEditorViewPlain(WorldSurface* surface, int layer);
    // The markers of blocked cells, events, step triggers and the entry cell into the render image.
    void DrawCellMarks();
    // The brush outline and the selection's outlines and lines into a 640 x 480 scene buffer.
    void DrawEditCursor(uint16_t* buffer);
    // Tile number tile (0 to 14999) at (x, y) of the surface, cut at its edges; nothing when the
    // tile's bank is not loaded.
    void DrawTileAt(int x, int y, WorldSurface* surface, int tile);

    // The walkers' active flags, path flags and box count go back to 0.
    void ClearObjects();
    // Index of the first record of kind 0 to 5 whose name equals name exactly (case-sensitive,
    // within the 20-byte name field); kind 5 searches the party names up to the party-name count.
    // -1 when none matches or for any other kind.
    int FindNamedRecord(int kind, const char* name) const;

    // Starts the walking sound when it is not playing, or pauses it; nothing without a stream.
    void StartWalkSound();
    void PauseWalkSound();

    // Read access for the world's other parts and for tests.
    const MapCell& CellAt(int x, int y) const { return cells_[y][x]; }  // x < 240, y < 180
    // The attribute of cell (x, y), 0 (no event, not passable) outside the map.
    CellAttribute AttributeAt(int x, int y) const;
    const MapHeader& GetMapHeader() const { return mapHeader_; }
    MapHeader& EditMapHeader() { return mapHeader_; }  // the editor sets the entry cell and facing
    const int32_t* FileLeadIn() const { return fileLeadIn_; }
    int ObjectFileLoaded() const { return objectFileLoaded_; }
    int ObjectCount(int kind) const { return objectCounts_[kind]; }  // kind 0 to 4
    const ScriptObject& GetScriptObject(int i) const { return scriptObjects_[i]; }
    const PosObject& GetPosObject(int i) const { return posObjects_[i]; }
    const RegionObject& GetRegionObject(int i) const { return regionObjects_[i]; }
    const FreePosObject& GetFreePosObject(int i) const { return freePosObjects_[i]; }
    const A16Object& GetA16Object(int i) const { return a16Objects_[i]; }
    int BoxCount() const { return boxCount_; }
    const TreasureBox& GetTreasureBox(int i) const { return boxes_[i]; }
    int PartyNameCount() const { return partyNameCount_; }
    const PartyNameEntry& GetPartyName(int i) const { return partyNames_[i]; }
    int IsDirty() const { return dirty_; }
    int GetTransitionCounter() const { return transitionCounter_; }
    int GetPendingEvent() const { return pendingEvent_; }
    int GetLastStepEvent() const { return lastStepEvent_; }
    int GetLastTrackedActor() const { return lastTrackedActor_; }
    int GetActorCount() const { return actorCount_; }
    int GetHoveredMarker() const { return hoveredMarker_; }
    int PartyRegistryCount() const { return saveHeader_.partyCount; }
    int OtherRegistryCount() const { return saveHeader_.otherCount; }
    int IsRegistryEnabled() const { return registryEnabled_; }
    VIDEO* GetRenderImage() const { return renderImage_; }
    uint16_t* GetRenderPixels() const { return renderPixels_; }
    int GetRenderRowWidth() const { return renderRowWidth_; }
    WalkStream GetWalkStream() const { return walkStream_; }
    Walker* GetPlayer() const { return player_; }
    Walker* GetActorWalker(int i) const { return actorWalkers_[i]; }  // i < actor count
    int GetActorKind(int i) const { return actorKinds_[i]; }
    int GetActorRecord(int i) const { return actorRecords_[i]; }
    const int32_t* GetDepthBuffer() const { return &depth_[0][0]; }
    Walker* GetWatchedActor() const { return watchedActor_; }
    const ScriptObject& GetSwitchedPath() const { return switchedPath_; }
    int GetPathFlags(int i) const { return pathFlags_[i]; }  // i < 60
    void GetScrollCounters(int& x, int& y) const {
        x = scrollCounterX_;
        y = scrollCounterY_;
    }
    void GetPreviousViewOrigin(int& x, int& y) const {
        x = prevViewX_;
        y = prevViewY_;
    }

    // Top-left (ox, oy) of the 640 x 480 window of the render image that follows the player,
    // each within 0 to 32; the scrolled form adds the scroll offsets first.
    void GetViewSourceOffset(int& ox, int& oy) const;
    void GetScrolledViewSourceOffset(int& ox, int& oy) const;
    // The map pixel and cell shown at window point (x, y) of the walking view, through the window
    // offset the view is drawn with.
    void ViewPointToMap(int x, int y, int64_t& mx, int64_t& my) const;
    void ViewPointCell(int x, int y, int& cx, int& cy) const;

private:
    friend struct MapWorldTestAccess;  // lets tests arrange the party without the actor operations

    enum class MapLoad { Fresh, Restore };
    bool ReadMapAndObjects(const char* path, MapLoad load, const MapFileImages* images);
    bool ReadMapPart(const char* path, const MapFileImages* images);
    void ReadObjectPart(const char* mapPath, MapLoad load, const MapFileImages* images);
    void ApplyBorderRule();
    void RebuildActorsFromParty();
    // Actor helpers (map_world_actors.cpp).
    bool AppendActor(Walker* walker, int record, int kind, const char* name);
    void PlaceScriptObject(int kind, int k, int a, int b);
    void PlaceObject(int kind, int k, int a);
    void PlaceA16Object(int k, int a, int b);
    void PlacePartyMember(int k, const char* name, int a, int b);
    void RemoveRecordActor(int kind, int k);
    void RemovePlacedAnim(int k);
    void UnlinkMember(int k);
    void RelinkFromPlayer();
    int PartyIndexOf(const Walker* walker) const;
    void* ObjectTable(int kind);

    // Rendering (map_world_render.cpp): one cell of the map at its place in the render image.
    bool RenderImageReady() const;
    bool CellInMap(int column, int row) const;
    void DrawMapCell(int column, int row, int layer);
    void DrawCell(int column, int row, bool base, int layer, int minHeight);
    void RedrawRow(int row);
    void RedrawColumn(int column, int skipRow);
    void ScrollViewTile(int bits);
    // The window of the fixed view and the transitions: 0 at the map's far edge, else 16.
    void GetFixedViewOffset(int& ox, int& oy) const;
    // The map pixel shown at window point (x, y) of the window of the render image at (ox, oy).
    void WindowPointToMap(int x, int y, int ox, int oy, int64_t& mx, int64_t& my) const;

    // Editing (map_world_edit.cpp).
    bool PointerCell(int x, int y, int& outX, int& outY) const;
    template <typename Change>
    void PaintBrush(int x, int y, Change change);
    void* EditCopy(int kind);
    void PlaceEdited(int kind, int k);

    // One cell of the box sheet (column 0 closed, 1 opened) where the map shows a box on cell
    // (cellX, cellY), depth-tested, into a scene buffer of the window of the render image at
    // (ox, oy); half-bright when dark (map_world_objects.cpp).
    void DrawBoxPicture(uint16_t* buffer, int cellX, int cellY, int column, bool dark, int ox, int oy) const;

    // Frames (map_world_frame.cpp).
    void RenderWorldView(WorldSurface& surface);
    void RenderFixedView(WorldSurface& surface);
    void RenderScrollView(WorldSurface& surface);
    void PaintFadeIn(WorldSurface& surface);
    void PaintFadeOut(WorldSurface& surface);
    void PaintFaded(WorldSurface& surface);
    void CopyWindow(uint16_t* scene, int ox, int oy) const;
    // Locks the surface and paints the window at (ox, oy) with the objects, scaled by fade / 4
    // when fade is 0 or more, with the debug marks when marks.
    void PaintWindow(WorldSurface& surface, int ox, int oy, int fade, bool marks);
    void DrawDebugMarks(uint16_t* scene, int ox, int oy) const;
    void DrawDebugLines(WorldSurface& surface) const;
    void DrawCellStatus(WorldSurface& surface) const;

    // Interaction (map_world_interaction.cpp).
    // The event of a loaded object record of kind 0 to 3 (its script + 1); false for any other.
    bool ObjectEvent(int kind, int record, int& event) const;
    bool FindHit(int x, int y, int* kind, int* index, bool takeMarker);
    int ReportHit(int x, int y, int* kind, int* index, bool takeMarker);  // FindHit into optional outs
    void OpenSelectedBox();
    void StartRandomEncounter();

    // Walking (map_world_walk.cpp, map_world_update.cpp).
    int WalkFromView(Walker* walker, int goalX, int goalY, bool snap, bool markDebug);
    int QueuePath(Walker* walker, PathGrid& grid, int startX, int startY, int goalX, int goalY);
    void WalkToNextPoint(Walker* walker, ScriptObject& path);

    // Fields in the order of the world's data model.
    MapSaveHeader saveHeader_;                         // map part of a saved game; its counts are the registry counts
    PlacedActor partyRegistry_[kPartySize];            // placements of party members
    PlacedActor otherRegistry_[kMaxOtherPlacements];   // placements of every other kind
    int32_t fileLeadIn_[2];                            // the first 8 bytes of the map file
    MapHeader mapHeader_;                              // as read; the editor edits the entry point
    int32_t objectFileLoaded_;                         // 1 when the object file was read
    bool objectFileRefused_;                           // the last load found the object file but refused it
    MapCell cells_[kMapMaxHeight][kMapMaxWidth];
    CellAttribute attributes_[kMapMaxHeight][kMapMaxWidth];
    int32_t depth_[kRenderHeight][kRenderWidth];       // one entry per render-image pixel
    Walker* player_;                                   // the party leader; null when none
    Walker* watchedActor_;                             // the member set walking by SwitchActor
    Walker* chainTail_;                                // the last walker of the follower chain
    Walker partyWalkers_[kPartySize];                  // one per party-name entry
    Walker objectWalkers_[kWalkerKindCount][kMaxObjectsPerKind];  // one per object of kinds 0 to 3
    uint8_t partyActive_[kPartySize];                  // party walker n is placed
    uint8_t objectActive_[kWalkerKindCount][kMaxObjectsPerKind];
    uint8_t pathFlags_[kMaxObjectsPerKind];            // per SCRIPT object: 1 placed, 2 finished, 4 watched, 8 remove when finished
    Walker* actorWalkers_[kMaxActors];                 // the actor list, in order of addition
    int32_t actorRecords_[kMaxActors];                 // index in the actor's kind table
    int32_t actorKinds_[kMaxActors];                   // 0 to 3 or 5
    SpriteAnim placedAnims_[kPlacedAnimCount];         // players of the A16 objects placed by scripts
    SpriteAnim onceAnim_;                              // the one-shot animation
    SpriteAnim heldAnim_;                              // the held animation
    int8_t placedAnimObjects_[kPlacedAnimCount];       // A16 object shown by placed animation n
    int8_t placedAnimOrder_[kPlacedAnimCount];         // player of placed animation n: places move, players stay
    int32_t onceAnimActive_;                           // A16 object index + 1, 0 when none
    int32_t heldAnimActive_;                           // A16 object index + 1, 0 when none
    int32_t hoveredMarker_;                            // -1, an actor index, or 10000 + box
    int32_t selectedIndex_;                            // the box to open next, or the nearest actor
    PartyNameEntry partyNames_[kPartySize];
    ScriptObject scriptObjects_[kMaxObjectsPerKind];
    ScriptObject switchedPath_;                        // the path the watched actor walks
    PosObject posObjects_[kMaxObjectsPerKind];
    RegionObject regionObjects_[kMaxObjectsPerKind];
    FreePosObject freePosObjects_[kMaxObjectsPerKind];
    A16Object a16Objects_[kMaxObjectsPerKind];
    TreasureBox boxes_[kMaxTreasureBoxes];
    int32_t boxCount_;
    int32_t chainPrev_[kPartySize];                    // the member each one follows, -1 none
    int32_t chainNext_[kPartySize];                    // the member that follows it, -1 none
    int32_t chainTailIndex_;
    int32_t partyNameCount_;                           // highest filled party-name entry + 1
    int32_t objectCounts_[kObjectKindCount];
    int32_t placedAnimCount_;
    int32_t actorCount_;
    int32_t dirty_;                                    // redraw the render image whole
    int32_t worldMode_;
    int32_t transitionCounter_;                        // step of a fade or blend, 0 to 4
    int32_t pendingEvent_;                             // event for the next walking tick, 10000 a box, 0 none
    VIDEO* renderImage_;
    uint16_t* renderPixels_;
    int32_t renderRowWidth_;
    int32_t width_;                                    // map size in cells
    int32_t height_;
    int32_t scrollCounterX_;                           // remaining smooth-scroll steps, quarter cells
    int32_t scrollCounterY_;
    int32_t scrollOffsetX_;                            // the scroll's distance in pixels
    int32_t scrollOffsetY_;
    int32_t viewX_;                                    // cell at the view's top-left
    int32_t viewY_;
    int32_t prevViewX_;                                // origin before the last centring
    int32_t prevViewY_;
    int32_t lastStepEvent_;                            // the last step trigger that fired
    int32_t lastTrackedActor_;                         // result of the last AddActorTracked
    int32_t registryEnabled_;                          // registry operations work only while 1
    VIDEO boxSheet_;                                   // cell column 0 a closed box, column 1 an opened one
    WalkStream walkStream_;                            // the looping walking sound
    VIDEO markerImage_;                                // the editor's cell marks
    SpriteAnim editCursorAnim_;                        // the selected A16 object under the edit cursor

    // Editor state: the edit copies of the selected object or box and the brush.
    ScriptObject editScript_;
    PosObject editPos_;
    RegionObject editRegion_;
    FreePosObject editFreePos_;
    A16Object editA16_;
    TreasureBox editBox_;
    int32_t editSelectedKind_;                         // -1 none, 0-4 an object kind, 100 a box
    int32_t editSelectedIndex_;
    int32_t editSavedActive_;                          // the object's active byte when selected
    int32_t brushMask_[16];                            // 4 by 4 brush, row-major
    Walker* editWalker_;                               // the walker of the selected object
};

// The one world map, built with the program's other global objects in their fixed order.
extern MapWorld g_mapWorld;

constexpr int kMapPathSize = 80;
// The path of the current map file as given to LoadMap; also the name under which opened treasure
// boxes are remembered.
extern char g_mapPath[kMapPathSize];

// Interaction (map_world_interaction.cpp): random encounters on (script and developer switch),
// and the player's pixel position at the last step check that found no step trigger.
extern int g_encountersOn;
extern int g_lastStepX;
extern int g_lastStepY;

// The current map's tile animation records.
extern int g_tileAnimCount;
extern TileAnim g_tileAnims[kMaxTileAnims];

// The picture that the menu and result states show behind their windows.
extern uint16_t g_savedScreen[640 * 480];

// Fills rows rows of width entries from (x, y) of a 672-wide depth buffer with empty depth.
void ClearDepthRect(int32_t* depth, int x, int y, int width, int rows);

// Copies a 16 x 16 tile (rows of 16) to (x, y) of a destination of width x height pixels with
// rows of stride pixels; the parts outside the destination, on any side, are not written.
void CopyTile16(int x, int y, uint16_t* destination, ptrdiff_t stride, int width, int height, const uint16_t* tile);
// The tile picker: the 40 x 30 tiles of page (tile page x 1200 + row x 40 + column at column x 16,
// row x 16) onto the surface; tiles of banks not loaded and past the last tile are left out.
void DrawTilePage(WorldSurface* surface, int page);
