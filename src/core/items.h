// The model of things: the item catalogue, the local inventory, the giant computer's parts and
// fasteners, the items lying in the workshop, the tool spawns and the world reset.
#pragma once
#include <string>
#include <vector>
#include "raylib.h"

enum ItemId : int {
  Hand = 0, Screwdriver, Wrench, HexKey, Multimeter, Tazler, Tweezers, Brush, ThermalPaste, Flashlight,
  SideCover, Motherboard, Cpu, CpuCooler, Ram, Gpu, Psu, Hdd, Ssd, Fan, WifiCard, BiosBattery,
  Extinguisher,
  ITEM_COUNT
};

struct ItemInfo {
  const char* name;
  const char* desc;
  bool tool;
  Vector3 size;  // tools: full size lying in the world; parts: half extents in the computer
};
extern const ItemInfo ITEMS[ITEM_COUNT];

struct Slot {
  int id = 0;  // ItemId, 0 = empty
  int count = 0;
  float charge = 1.0f;
};
constexpr Slot EMPTY_SLOT{0, 0, 1.0f};

constexpr int INV_SLOTS = 27;
constexpr int HOTBAR_SLOTS = 9;
extern Slot inv[INV_SLOTS];
extern int sel;
extern Slot cursorSlot;
extern int cursorFrom;
extern bool gotTool[ITEM_COUNT];
extern int fastCount[3];
extern int pasteLeft;

enum FastType : int { Screw = 0, Nut = 1, HexBolt = 2 };
extern const int FAST_TOOL[3];
extern const char* const FAST_PLURAL[3];
extern const char* const FAST_ACC[3];

struct Fastener {
  Vector3 pos;     // case frame
  Vector3 normal;  // facing out of its part, y always 0
  int type;        // FastType
  bool screwed;
  float progress;
};

struct Component {
  int id;         // ItemId 10..21
  Vector3 pos;    // centre in the case frame
  int parent;     // index in comps, -1 none
  int index;      // ordinal among parts of the same id
  std::vector<Fastener> fast;
  bool installed;
  bool removedOnce;
  float dust;
};
extern std::vector<Component> comps;  // always the 17 parts, in wire order

struct WorldItem {
  int uid;
  int id;       // ItemId 1..22
  Vector3 pos;  // world position of the item's centre
};
extern std::vector<WorldItem> worldItems;
extern int nextUid;

struct ToolSpawn {
  int id;
  Vector3 pos;
  float timer;
};
extern std::vector<ToolSpawn> bench;

extern bool cpuPaste;
extern const float RAM_SLOT_Z[4];

void ResetWorld();
int AddComp(int id, Vector3 pos, int parent, int type, const std::vector<Vector3>& fastPos, Vector3 normal);
bool AddItem(int id);
// RAM sticks and fans stack, at most STACK_MAX to a slot.
bool Stacks(int id);
constexpr int STACK_MAX = 4;
// AddItem would succeed: an empty slot, or for RAM sticks and fans a stack below 4.
bool HasRoom(int id);
void GiveAdminTools();
bool Has(int id);
std::string CompName(const Component& c);
Vector3 WorldSize(int id);
