// The item catalogue, inventory records, the giant computer's 17 parts and the world reset.
#include "core/items.h"
#include "core/actions.h"
#include "core/sim.h"

// Holds the item table, the inventory, the computer's parts and the world's loose items, and puts
// the world back to its starting state. ITEMS is indexed by ItemId, so its rows must keep the
// enum's order. ResetWorld builds the parts through AddParts and AddComp, then fills bench and
// copies it into worldItems. The inventory functions share inv: HasRoom answers in advance whether
// AddItem would succeed, and both follow the same stacking rule.
const ItemInfo ITEMS[ITEM_COUNT] = {
  {"Рука", "", false, {0, 0, 0}},
  {"Отвёртка", "Откручивает и закручивает винты.", true, {0.08f, 0.08f, 0.5f}},
  {"Гаечный ключ", "Для гаек. Ими прикручен блок питания.", true, {0.14f, 0.03f, 0.46f}},
  {"Шестигранник", "Для шестигранных болтов на кулере процессора.", true, {0.16f, 0.03f, 0.34f}},
  {"Мультиметр", "Наведите на деталь компьютера, чтобы проверить её.", true, {0.2f, 0.07f, 0.32f}},
  {"Тазлер", "Прибор зуббиков: откручивает всё подряд (но медленнее) и проверяет детали.", true, {0.14f, 0.06f, 0.18f}},
  {"Пинцет", "Нужен, чтобы достать маленькую батарейку BIOS.", true, {0.04f, 0.02f, 0.22f}},
  {"Кисточка", "Удерживайте ЛКМ на детали, чтобы смахнуть пыль.", true, {0.06f, 0.06f, 0.36f}},
  {"Термопаста", "Нанесите на процессор перед установкой кулера (клавиша E).", true, {0.06f, 0.06f, 0.24f}},
  {"Фонарик", "Клавиша F — включить или выключить свет.", true, {0.08f, 0.08f, 0.3f}},
  {"Боковая крышка", "Стеклянная крышка корпуса. Держится на 4 винтах.", false, {0.1f, 7.8f, 7.8f}},
  {"Материнская плата", "Главная плата: к ней подключено всё остальное. 6 винтов.", false, {0.1f, 5.0f, 6.0f}},
  {"Процессор", "Мозг компьютера. 8 ядер, 4.5 ГГц. Стоит под кулером.", false, {0.06f, 0.6f, 0.6f}},
  {"Кулер процессора", "Охлаждает процессор. Без него будет перегрев!", false, {1.0f, 1.4f, 1.4f}},
  {"Оперативная память", "Планка ОЗУ на 8 ГБ с подсветкой. Держится на защёлках.", false, {0.4f, 1.6f, 0.12f}},
  {"Видеокарта", "Выводит изображение на монитор. По ней можно ходить!", false, {1.4f, 0.45f, 4.0f}},
  {"Блок питания", "Даёт энергию всем деталям. 850 Вт. Прикручен гайками.", false, {2.0f, 1.6f, 2.4f}},
  {"Жёсткий диск", "Диск D: на 2 ТБ для файлов.", false, {1.6f, 0.6f, 1.6f}},
  {"SSD-накопитель", "Быстрый диск C: на 512 ГБ, на нём система.", false, {0.04f, 0.25f, 0.9f}},
  {"Вентилятор", "Корпусный вентилятор с подсветкой. Гонит воздух.", false, {1.2f, 1.2f, 0.25f}},
  {"Wi-Fi карта", "Подключает компьютер к интернету.", false, {0.7f, 0.3f, 1.2f}},
  {"Батарейка BIOS", "Круглая батарейка CR2032. Хранит время и настройки.", false, {0.04f, 0.22f, 0.22f}},
  {"Огнетушитель", "Удерживайте ЛКМ — тушить огонь пеной. Пустой повесьте на стену и возьмите новый.", true, {0.17f, 0.17f, 0.6f}},
};

Slot inv[INV_SLOTS];
int sel = 0;
Slot cursorSlot;
int cursorFrom = -1;
bool gotTool[ITEM_COUNT];
int fastCount[3];
int pasteLeft = 5;

// This table and the two name tables below are indexed by FastType, so a Nut needs the Wrench.
const int FAST_TOOL[3] = {Screwdriver, Wrench, HexKey};
const char* const FAST_PLURAL[3] = {"Винты", "Гайки", "Болты"};
const char* const FAST_ACC[3] = {"винт", "гайку", "болт"};

std::vector<Component> comps;
std::vector<WorldItem> worldItems;
// ResetWorld does not restart this counter, so items placed by a reset get new uids rather than
// repeating earlier ones.
int nextUid = 1;
std::vector<ToolSpawn> bench;
bool cpuPaste = true;
const float RAM_SLOT_Z[4] = {-0.4f, -0.65f, -0.9f, -1.15f};

// Appends a part with all its fasteners screwed in and returns its index, which callers pass as
// the parent of parts mounted on it. A parent must therefore be added before its children.
int AddComp(int id, Vector3 pos, int parent, int type, const std::vector<Vector3>& fastPos, Vector3 normal) {
  Component c{};
  c.id = id;
  c.pos = pos;
  c.parent = parent;
  c.index = 0;
  // Counts the parts of this id added so far: the third RAM stick gets index 2, which CompName
  // shows as №3.
  for (const Component& o : comps)
    if (o.id == id) c.index++;
  // The normal's y is dropped, keeping fastener normals horizontal.
  for (const Vector3& p : fastPos) c.fast.push_back({p, {normal.x, 0, normal.z}, type, true, 0});
  c.installed = true;
  c.removedOnce = false;
  c.dust = 0;
  comps.push_back(c);
  return (int)comps.size() - 1;
}

// The order of the calls fixes the indices in comps, which serve as parent links and are sent in
// actions. Inserting a part in the middle would shift all those after it.
static void AddParts() {
  const Vector3 X{1, 0, 0};
  AddComp(SideCover, {2.0f, 4.4f, 0.0f}, -1, Screw,
          {{2.05f, 1.0f, -3.6f}, {2.05f, 1.0f, 3.6f}, {2.05f, 4.4f, -3.6f}, {2.05f, 4.4f, 3.6f}}, X);
  int mb = AddComp(Motherboard, {-1.8f, 5.4f, 0.2f}, -1, Screw,
                   {{-1.75f, 3.1f, -2.6f}, {-1.75f, 3.1f, 3.0f}, {-1.75f, 5.4f, -2.6f},
                    {-1.75f, 5.4f, 3.0f}, {-1.75f, 7.7f, -2.6f}, {-1.75f, 7.7f, 3.0f}}, X);
  // With no fastener positions the type goes unused; the processor is held in place only by the
  // cooler that must come off first.
  int cpu = AddComp(Cpu, {-1.7f, 6.3f, 0.8f}, mb, Screw, {}, X);
  AddComp(CpuCooler, {-1.17f, 6.3f, 0.8f}, cpu, HexBolt,
          {{-0.67f, 5.72f, 0.22f}, {-0.67f, 5.72f, 1.38f}, {-0.67f, 6.88f, 0.22f}, {-0.67f, 6.88f, 1.38f}}, X);
  for (int k = 0; k < 4; k++) AddComp(Ram, {-1.55f, 6.3f, RAM_SLOT_Z[k]}, mb, Screw, {}, X);
  AddComp(Gpu, {-1.0f, 4.0f, 0.9f}, mb, Screw, {{-0.28f, 4.0f, 2.6f}, {-0.28f, 4.0f, -0.8f}}, X);
  AddComp(WifiCard, {-1.35f, 3.3f, 1.9f}, mb, Screw, {{-0.98f, 3.3f, 2.49f}}, X);
  AddComp(Ssd, {-1.73f, 5.0f, -1.6f}, mb, Screw, {{-1.71f, 5.0f, -2.0f}}, X);
  AddComp(BiosBattery, {-1.73f, 3.2f, -0.8f}, mb, Screw, {}, X);
  AddComp(Psu, {-0.85f, 1.4f, 2.55f}, -1, Nut,
          {{0.15f, 0.85f, 1.7f}, {0.15f, 0.85f, 3.4f}, {0.15f, 1.95f, 1.7f}, {0.15f, 1.95f, 3.4f}}, X);
  AddComp(Hdd, {-1.0f, 1.0f, -2.7f}, -1, Screw, {{-0.2f, 1.0f, -3.25f}, {-0.2f, 1.0f, -2.15f}}, X);
  // These two fans sit at the +z wall and the third at the -z wall, so their fastener normals
  // point inward along z.
  AddComp(Fan, {0.4f, 5.6f, 3.72f}, -1, Screw, {{-0.1f, 6.1f, 3.595f}, {0.9f, 5.1f, 3.595f}}, {0, 0, -1});
  AddComp(Fan, {0.4f, 7.1f, 3.72f}, -1, Screw, {{-0.1f, 7.6f, 3.595f}, {0.9f, 6.6f, 3.595f}}, {0, 0, -1});
  AddComp(Fan, {0.5f, 6.0f, -3.72f}, -1, Screw, {{0.0f, 6.5f, -3.595f}, {1.0f, 5.5f, -3.595f}}, {0, 0, 1});
}

// The eight tools of the workbench and of every tool table, in their order.
static const int BENCH_TOOLS[8] = {Screwdriver, Wrench, HexKey, Multimeter, Tweezers, Brush, ThermalPaste, Flashlight};

static void AddToolSpawns() {
  bench.push_back({Screwdriver, {16.5f, 1.04f, 26.8f}, 0});
  bench.push_back({Wrench, {17.7f, 1.015f, 26.8f}, 0});
  bench.push_back({HexKey, {18.9f, 1.02f, 26.8f}, 0});
  bench.push_back({Multimeter, {20.0f, 1.035f, 26.8f}, 0});
  bench.push_back({Tweezers, {16.5f, 1.01f, 27.6f}, 0});
  bench.push_back({Brush, {17.5f, 1.03f, 27.6f}, 0});
  bench.push_back({ThermalPaste, {18.5f, 1.03f, 27.6f}, 0});
  bench.push_back({Flashlight, {19.5f, 1.04f, 27.6f}, 0});
  // Height of a tool's centre above the table top at 0.95, about half its thickness, so that it
  // lies on the surface.
  static const float LIFT[8] = {0.04f, 0.015f, 0.02f, 0.035f, 0.01f, 0.03f, 0.03f, 0.04f};
  for (int t = 0; t < 12; t++)
    for (int j = 0; j < 8; j++) {
      // Tables stand in rows of three and tools in two rows of four. Table 4, tool 5 (the brush)
      // lands at x = 14.5 + 5 + 0.54 - 0.81 = 19.23 and z = -16 + 6 + 0.22 = -9.78.
      float x = 14.5f + 5.0f * (t % 3) + 0.54f * (j % 4) - 0.81f;
      float y = 0.95f + LIFT[j];
      float z = -16.0f + 6.0f * (t / 3) + (j < 4 ? -0.22f : 0.22f);
      bench.push_back({BENCH_TOOLS[j], {x, y, z}, 0});
    }
}

// Resets the shared world but not the player's inventory, pocketed fasteners or gotTool.
void ResetWorld() {
  comps.clear();
  AddParts();
  for (Component& c : comps) {
    if (c.id == SideCover)
      c.dust = 0;
    else if (c.id == CpuCooler || c.id == Gpu || c.id == Psu || c.id == Fan)
      c.dust = GetRandomValue(55, 95) / 100.0f;
    else
      c.dust = GetRandomValue(15, 40) / 100.0f;
  }
  worldItems.clear();
  cpuPaste = true;
  pasteLeft = 5;
  bench.clear();
  AddToolSpawns();
  // Must follow AddToolSpawns, since the starting items are copied from bench: 8 on the workbench
  // and 96 on the tables.
  for (const ToolSpawn& s : bench) worldItems.push_back({nextUid++, s.id, s.pos});
  pc = PcState::Off;
  won = false;
  winBanner = 0;
  fires.clear();
  for (int k = 0; k < EXT_SLOTS; k++) {
    extOnWall[k] = true;
    extTimer[k] = 0;
  }
  for (int k = 0; k < DESKS; k++) {
    cupFull[k] = true;
    cupTimer[k] = 0;
    smallOn[k] = false;
  }
  for (int h = 0; h < 3; h++) {
    heat[h] = 0;
    smellWarned[h] = false;
  }
}

// RAM sticks and fans stack up to four in one slot; everything else takes a slot each.
bool Stacks(int id) { return id == Ram || id == Fan; }

bool HasRoom(int id) {
  for (const Slot& s : inv)
    if (s.id == 0 || (Stacks(id) && s.id == id && s.count < STACK_MAX)) return true;
  return false;
}

bool AddItem(int id) {
  // Existing stacks are filled before an empty slot is taken, so a fifth fan starts a second
  // stack.
  if (Stacks(id))
    for (Slot& s : inv)
      if (s.id == id && s.count < STACK_MAX) {
        s.count++;
        return true;
      }
  for (Slot& s : inv)
    if (s.id == 0) {
      // The charge is not written, so the slot keeps what it had; emptying a slot with EMPTY_SLOT
      // restores it to 1.
      s.id = id;
      s.count = 1;
      if (id >= 0 && id < ITEM_COUNT) gotTool[id] = true;
      return true;
    }
  return false;
}

// Skips tools already in the inventory, so calling it again adds no duplicates. With no empty slot
// left, AddItem fails and the missing tools are left out.
void GiveAdminTools() {
  for (int id : BENCH_TOOLS) {
    bool held = false;
    for (const Slot& s : inv)
      if (s.id == id) held = true;
    if (!held) AddItem(id);
  }
}

// One installed part of the id is enough: with two of the three fans removed, Has(Fan) is still
// true.
bool Has(int id) {
  for (const Component& c : comps)
    if (c.id == id && c.installed) return true;
  return false;
}

std::string CompName(const Component& c) {
  std::string name = ITEMS[c.id].name;
  // Removed parts are counted too, so a fan keeps its number while others are out.
  int same = 0;
  for (const Component& o : comps)
    if (o.id == c.id) same++;
  if (same > 1) name += " №" + std::to_string(c.index + 1);
  return name;
}

// Full size of an item lying in the world; an unknown id gives zero size. Tools are stored at full
// size, while parts are stored as half extents, so they are doubled and turned to lie on their
// thinnest side.
Vector3 WorldSize(int id) {
  if (id < 0 || id >= ITEM_COUNT) return {0, 0, 0};
  Vector3 s = ITEMS[id].size;
  if (ITEMS[id].tool) return s;
  if (s.x >= s.y && s.z >= s.y) return {2 * s.x, 2 * s.y, 2 * s.z};
  // Thin along x: the motherboard's {0.1, 5, 6} becomes {10, 0.2, 12}. The last return handles
  // parts thin along z: a fan's {1.2, 1.2, 0.25} becomes {2.4, 0.5, 2.4}.
  if (s.z >= s.x) return {2 * s.y, 2 * s.x, 2 * s.z};
  return {2 * s.x, 2 * s.z, 2 * s.y};
}
