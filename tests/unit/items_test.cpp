// The world model: reset, parts and fasteners, tool places, inventory stacking, names and sizes.
#include <gtest/gtest.h>
#include <cmath>
#include "core/items.h"

// The got flags are cleared with the slots because AddItem sets them, and they would otherwise
// carry over from an earlier test.
static void EmptyInventory() {
  for (Slot& s : inv) s = EMPTY_SLOT;
  for (bool& g : gotTool) g = false;
}

// Parts are known by their place in this list, and parents are indexes into it: the cooler (3)
// sits on the processor (2), which sits on the motherboard (1). A parent of -1 means that nothing
// carries the part. Changing the order breaks every such number.
TEST(ResetWorld, BuildsTheSeventeenPartsInWireOrder) {
  ResetWorld();
  const int ids[17] = {SideCover, Motherboard, Cpu, CpuCooler, Ram, Ram, Ram, Ram, Gpu,
                       WifiCard, Ssd, BiosBattery, Psu, Hdd, Fan, Fan, Fan};
  const int parents[17] = {-1, -1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1};
  const int fastN[17] = {4, 6, 0, 4, 0, 0, 0, 0, 2, 1, 1, 0, 4, 2, 2, 2, 2};
  // A wrong size has to end the test here, because the loop indexes all seventeen entries.
  ASSERT_EQ(comps.size(), 17u);
  int total = 0;
  for (int i = 0; i < 17; i++) {
    const Component& c = comps[i];
    EXPECT_EQ(c.id, ids[i]) << i;
    EXPECT_EQ(c.parent, parents[i]) << i;
    EXPECT_EQ((int)c.fast.size(), fastN[i]) << i;
    EXPECT_TRUE(c.installed);
    EXPECT_FALSE(c.removedOnce);
    for (const Fastener& f : c.fast) {
      EXPECT_TRUE(f.screwed);
      EXPECT_EQ(f.progress, 0);
      // Every fastener points sideways, never up or down.
      EXPECT_EQ(f.normal.y, 0);
    }
    total += (int)c.fast.size();
  }
  EXPECT_EQ(total, 30);
  EXPECT_EQ(comps[12].fast[0].type, Nut);
  EXPECT_EQ(comps[3].fast[0].type, HexBolt);
  EXPECT_EQ(comps[0].fast[0].type, Screw);
  EXPECT_FLOAT_EQ(comps[16].fast[1].normal.z, 1);
  EXPECT_FLOAT_EQ(comps[14].fast[0].normal.z, -1);
  for (int k = 0; k < 4; k++) {
    // The index counts from 0 within one kind, so the sticks at places 4 to 7 have indexes 0 to 3,
    // and each takes its depth from the slot table.
    EXPECT_EQ(comps[4 + k].index, k);
    EXPECT_FLOAT_EQ(comps[4 + k].pos.z, RAM_SLOT_Z[k]);
  }
  EXPECT_EQ(comps[16].index, 2);
}

TEST(ResetWorld, DustRangesByPart) {
  // Dust is random, so twenty seeds are tried. The seed has to be set before the reset, which
  // draws the values.
  for (int seed = 1; seed <= 20; seed++) {
    SetRandomSeed(seed);
    ResetWorld();
    for (const Component& c : comps) {
      float lo = 0.15f, hi = 0.40f;
      // Equal limits mean that the side cover must start without dust on every seed.
      if (c.id == SideCover) lo = hi = 0;
      if (c.id == CpuCooler || c.id == Gpu || c.id == Psu || c.id == Fan) lo = 0.55f, hi = 0.95f;
      EXPECT_GE(c.dust, lo - 1e-6f) << c.id;
      EXPECT_LE(c.dust, hi + 1e-6f) << c.id;
      // Multiplying by 100 must land on a whole number within float error, so 0.37 passes and
      // 0.375 does not.
      float cents = c.dust * 100;
      EXPECT_NEAR(cents, std::round(cents), 1e-3) << "dust is a whole percentage";
    }
  }
}

TEST(ResetWorld, ToolPlacesAndWorldItems) {
  ResetWorld();
  // The next number is noted between two resets: the second reset must replace the lists but
  // continue the numbering, so that an old uid is never given to a new item.
  int first = nextUid;
  ResetWorld();
  // Eight tools on the workbench and eight on each of twelve tables make 104.
  ASSERT_EQ(bench.size(), 104u);
  ASSERT_EQ(worldItems.size(), 104u);
  for (size_t i = 0; i < bench.size(); i++) {
    // Tool places and world items are created in step, so entry i of one list belongs to entry i
    // of the other.
    EXPECT_EQ(worldItems[i].uid, first + (int)i);
    EXPECT_EQ(worldItems[i].id, bench[i].id);
    EXPECT_EQ(bench[i].timer, 0);
  }
  EXPECT_EQ(nextUid, first + 104);
  // Workbench first, then the tables row by row: table 4 (column 1, row 1), tool 6 (paste).
  EXPECT_EQ(bench[0].id, Screwdriver);
  EXPECT_FLOAT_EQ(bench[7].pos.x, 19.5f);
  // The index skips the 8 workbench tools and 4 full tables of 8, then takes tool 6: entry 46.
  const ToolSpawn& s = bench[8 + 4 * 8 + 6];
  EXPECT_EQ(s.id, ThermalPaste);
  // Tables stand 5 apart in x and 6 in z, and tools 0.54 apart. Subtracting 0.81, one and a half
  // gaps, centres the row on the table, which puts this tool at x = 19.77.
  EXPECT_NEAR(s.pos.x, 14.5f + 5 + 0.54f * 2 - 0.81f, 1e-5);
  EXPECT_NEAR(s.pos.y, 0.98f, 1e-5);
  EXPECT_NEAR(s.pos.z, -16 + 6 + 0.22f, 1e-5);
  EXPECT_TRUE(cpuPaste);
  EXPECT_EQ(pasteLeft, 5);
}

TEST(AddItem, StacksRamAndFansUpToFour) {
  EmptyInventory();
  for (int i = 0; i < 4; i++) ASSERT_TRUE(AddItem(Ram));
  EXPECT_EQ(inv[0].id, Ram);
  EXPECT_EQ(inv[0].count, 4);
  gotTool[Ram] = false;
  // The first stack is at its cap of four, so the fifth stick opens slot 1.
  ASSERT_TRUE(AddItem(Ram));
  EXPECT_EQ(inv[1].id, Ram);
  EXPECT_EQ(inv[1].count, 1);
  EXPECT_TRUE(gotTool[Ram]) << "a new stack marks the kind as got";
  gotTool[Ram] = false;
  ASSERT_TRUE(AddItem(Ram));
  EXPECT_EQ(inv[1].count, 2);
  EXPECT_FALSE(gotTool[Ram]) << "joining a stack leaves gotTool alone";
  ASSERT_TRUE(AddItem(Gpu));
  ASSERT_TRUE(AddItem(Gpu));
  EXPECT_EQ(inv[2].count, 1);
  EXPECT_EQ(inv[3].count, 1) << "other parts never stack";
}

TEST(AddItem, FullInventoryChangesNothing) {
  EmptyInventory();
  // Full memory stacks and single screwdrivers alternate, so there is neither a free slot for the
  // wrench nor room in a stack for another stick.
  for (int i = 0; i < INV_SLOTS; i++) inv[i] = i % 2 ? Slot{Ram, 4, 1.0f} : Slot{Screwdriver, 1, 1.0f};
  Slot before[INV_SLOTS];
  for (int i = 0; i < INV_SLOTS; i++) before[i] = inv[i];
  EXPECT_FALSE(AddItem(Wrench));
  EXPECT_FALSE(AddItem(Ram));
  for (int i = 0; i < INV_SLOTS; i++) {
    EXPECT_EQ(inv[i].id, before[i].id);
    EXPECT_EQ(inv[i].count, before[i].count);
  }
  // A refused item must not be marked as got.
  EXPECT_FALSE(gotTool[Wrench]);
}

TEST(AddItem, EmptySlotKeepsChargeSoAnExtinguisherStartsFull) {
  EmptyInventory();
  ASSERT_TRUE(AddItem(Extinguisher));
  // The charge comes from the empty slot, so empty slots have to hold 1, not 0.
  EXPECT_FLOAT_EQ(inv[0].charge, 1.0f);
  EXPECT_EQ(inv[1].id, 0);
  EXPECT_EQ(inv[1].count, 0);
  EXPECT_FLOAT_EQ(inv[1].charge, 1.0f);
}

TEST(GiveAdminTools, AddsMissingToolsInOrder) {
  EmptyInventory();
  AddItem(Tazler);
  AddItem(HexKey);
  GiveAdminTools();
  // The two tools already carried keep their slots and aren't given twice; the missing seven
  // follow in a fixed order.
  const int want[] = {Tazler, HexKey, Screwdriver, Wrench, Multimeter, Tweezers, Brush, ThermalPaste, Flashlight};
  for (int i = 0; i < 9; i++) EXPECT_EQ(inv[i].id, want[i]) << i;
  EXPECT_EQ(inv[9].id, 0);
}

TEST(Has, OnlyInstalledPartsCount) {
  ResetWorld();
  EXPECT_TRUE(Has(Gpu));
  comps[8].installed = false;
  EXPECT_FALSE(Has(Gpu));
  // Places 4 to 6 are three of the four sticks, so only the one at 7 is left.
  for (int i = 4; i < 7; i++) comps[i].installed = false;
  EXPECT_TRUE(Has(Ram)) << "one of four sticks is enough";
  // A screwdriver is no computer part, so it doesn't count although the world has some lying
  // about.
  EXPECT_FALSE(Has(Screwdriver));
}

TEST(CompName, NumbersOnlyRepeatedKinds) {
  ResetWorld();
  struct Case { int index; const char* name; } cases[] = {
    {8, "Видеокарта"}, {4, "Оперативная память №1"}, {7, "Оперативная память №4"},
    {16, "Вентилятор №3"}, {0, "Боковая крышка"}, {11, "Батарейка BIOS"},
  };
  // The number shown is the index plus one: the stick at place 7 has index 3 and is called №4.
  for (const Case& c : cases) EXPECT_EQ(CompName(comps[c.index]), c.name);
}

// Each part in the table has its smallest side as the height, so a memory stick is only 0.24 tall.
// The tools keep their long side along z.
TEST(WorldSize, PartsLieFlatToolsAsTheyAre) {
  struct Case { int id; Vector3 want; } cases[] = {
    {Gpu, {2.8f, 0.9f, 8.0f}}, {Ram, {0.8f, 0.24f, 3.2f}}, {SideCover, {15.6f, 0.2f, 15.6f}},
    {Screwdriver, {0.08f, 0.08f, 0.5f}}, {Extinguisher, {0.17f, 0.17f, 0.6f}},
    {Fan, {2.4f, 0.5f, 2.4f}}, {Psu, {4.0f, 3.2f, 4.8f}}, {Cpu, {1.2f, 0.12f, 1.2f}},
  };
  for (const Case& c : cases) {
    Vector3 s = WorldSize(c.id);
    EXPECT_NEAR(s.x, c.want.x, 1e-5) << c.id;
    EXPECT_NEAR(s.y, c.want.y, 1e-5) << c.id;
    EXPECT_NEAR(s.z, c.want.z, 1e-5) << c.id;
  }
}
