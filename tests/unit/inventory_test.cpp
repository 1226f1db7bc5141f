// The inventory screen's rules: moving stacks with the mouse as one table, the stack put back on
// closing, and the icon table of every item.
#include <gtest/gtest.h>
#include <string>
#include "rules_fixture.h"
#include "ui/inventory.h"

namespace {
// One row of the click table: the state before, the slot clicked and the state expected after.
// Slot 4 is the slot under test in every row, so a click on any other number must change nothing.
struct Move {
  const char* what;
  Slot target, cursor;  // slot 4 and the cursor before the click
  int from;             // cursorFrom before
  int click;            // the slot clicked, -1 outside every slot
  Slot wantTarget, wantCursor;
  int wantFrom;
};
// Charges are compared exactly, since clicks move them between slots and never calculate with
// them.
bool Same(const Slot& a, const Slot& b) { return a.id == b.id && a.count == b.count && a.charge == b.charge; }
std::string Show(const Slot& s) {
  return "{" + std::to_string(s.id) + "," + std::to_string(s.count) + "," + std::to_string(s.charge) + "}";
}
}  // namespace

TEST(InventoryClicks, EachCaseMovesTheRightStacks) {
  const Slot none = EMPTY_SLOT;
  const Slot driver{Screwdriver, 1, 1}, wrench{Wrench, 1, 1};
  // The origin changes only when the clicked slot hands its stack to the cursor, by picking up or
  // swapping; putting down and merging keep it. Merging stops at four: 3 memory sticks in the slot
  // and 2 held become 4 and 1. Items that don't stack swap even when they are the same kind, so
  // each keeps its own charge.
  const Move moves[] = {
      {"pick up", driver, none, -1, 4, none, driver, 4},
      {"empty slot, empty cursor: nothing", none, none, 7, 4, none, none, 7},
      {"put down into an empty slot keeps where it came from", none, driver, 2, 4, driver, none, 2},
      {"swap different items", wrench, driver, 2, 4, driver, wrench, 4},
      {"merge fans", Slot{Fan, 1, 1}, Slot{Fan, 3, 1}, 2, 4, Slot{Fan, 4, 1}, none, 2},
      {"merge to the cap, the rest stays held", Slot{Ram, 3, 1}, Slot{Ram, 2, 1}, 2, 4, Slot{Ram, 4, 1},
       Slot{Ram, 1, 1}, 2},
      {"a full stack takes nothing", Slot{Fan, 4, 1}, Slot{Fan, 2, 1}, 2, 4, Slot{Fan, 4, 1}, Slot{Fan, 2, 1}, 2},
      {"same item that does not stack swaps charges", Slot{Extinguisher, 1, 1}, Slot{Extinguisher, 1, 0.4f}, 2, 4,
       Slot{Extinguisher, 1, 0.4f}, Slot{Extinguisher, 1, 1}, 4},
      {"a click outside every slot", driver, wrench, 2, -1, driver, wrench, 2},
      {"a slot number past the inventory", driver, wrench, 2, INV_SLOTS, driver, wrench, 2},
  };
  for (const Move& m : moves) {
    Slot slots[INV_SLOTS];
    slots[4] = m.target;
    slots[5] = driver;  // a neighbour no click may touch
    // The cursor and its origin are copied because ClickSlot changes both in place, while the
    // table row is constant.
    Slot cursor = m.cursor;
    int from = m.from;
    ClickSlot(slots, cursor, from, m.click);
    EXPECT_TRUE(Same(slots[4], m.wantTarget)) << m.what << ": slot " << Show(slots[4]);
    EXPECT_TRUE(Same(cursor, m.wantCursor)) << m.what << ": cursor " << Show(cursor);
    EXPECT_EQ(from, m.wantFrom) << m.what;
    EXPECT_TRUE(Same(slots[5], driver)) << m.what;
  }
}

TEST(InventoryClicks, SplittingAStackByMergingBack) {
  // Three fans lifted, put on one fan and lifted again: nothing is made or lost.
  Slot slots[INV_SLOTS];
  slots[0] = Slot{Fan, 3, 1};
  slots[1] = Slot{Fan, 1, 1};
  Slot cursor = EMPTY_SLOT;
  int from = -1;
  ClickSlot(slots, cursor, from, 0);
  // The three held fans join the single one and reach the cap of four exactly, so nothing stays on
  // the cursor.
  ClickSlot(slots, cursor, from, 1);
  EXPECT_TRUE(Same(slots[1], Slot{Fan, 4, 1}));
  EXPECT_EQ(cursor.id, 0);
  EXPECT_EQ(cursor.count, 0);
  EXPECT_EQ(slots[0].id, 0);
  // Lifting a stack leaves its slot with a charge of 1, not just without an item.
  EXPECT_FLOAT_EQ(slots[0].charge, 1.0f);
}

class InventoryClose : public RulesTest {};

// The held stack tries its old slot, then the first free slot, and goes to the floor last. Items
// in the inventory and on the floor are both counted, so a lost or doubled stack shows up.
TEST_F(InventoryClose, TheHeldStackGoesBackAndNothingIsLost) {
  struct Case {
    const char* what;
    Slot held;
    int from;
    bool fromTaken;  // another item lies in the slot it came from
    bool full;       // every other slot is taken
    int wantDropped;
  } cases[] = {
      {"back to its empty slot", Slot{Extinguisher, 1, 0.3f}, 12, false, false, 0},
      {"its slot was taken: into the first free one", Slot{Fan, 3, 1}, 12, true, false, 0},
      {"never taken from a slot", Slot{Screwdriver, 1, 1}, -1, false, false, 0},
      {"a full inventory drops it at the feet", Slot{Ram, 2, 1}, 12, true, true, 2},
  };
  for (const Case& c : cases) {
    SetUp();
    // Filling every slot has to come before the next line, which puts another item into slot 12.
    // Neither filler is of a kind held in these cases, so they don't disturb the count below.
    if (c.full)
      for (Slot& s : inv) s = Slot{Wrench, 1, 1};
    if (c.fromTaken) inv[12] = Slot{HexKey, 1, 1};
    // The world already has items lying in it, so drops are measured as growth from this number.
    size_t lying = worldItems.size();
    cursorSlot = c.held;
    cursorFrom = c.from;
    ReturnCursorStack();
    EXPECT_EQ(cursorSlot.id, 0) << c.what;
    EXPECT_EQ(cursorFrom, -1) << c.what;
    int inInv = 0;
    for (const Slot& s : inv)
      if (s.id == c.held.id) inInv += s.count;
    EXPECT_EQ(inInv, c.held.count - c.wantDropped) << c.what;
    // A dropped stack turns into single items: two held memory sticks add two entries to the
    // world.
    EXPECT_EQ(worldItems.size(), lying + c.wantDropped) << c.what;
    // Only a stack that finds its old slot free has a known destination, so only there can the
    // whole slot, charge included, be compared.
    if (c.from >= 0 && !c.fromTaken) {
      EXPECT_TRUE(Same(inv[c.from], c.held)) << c.what << ": the charge comes back with it";
    }
  }
}

TEST(ItemIcons, EveryItemHasItsShapesInsideTheTile) {
  EXPECT_EQ(ITEM_ICONS[0].count, 0) << "the empty hand draws nothing";
  // Id 0 is the empty hand, checked above, so the loop starts at 1.
  for (int id = 1; id < ITEM_COUNT; id++) {
    const ItemIcon& icon = ITEM_ICONS[id];
    ASSERT_GT(icon.count, 0) << ITEMS[id].name;
    // These two checks stop the test on failure, because the count drives the loop below and a
    // larger one would read past the parts array.
    ASSERT_LE(icon.count, ICON_MAX_PARTS) << ITEMS[id].name;
    for (int k = 0; k < icon.count; k++) {
      const IconPart& p = icon.parts[k];
      EXPECT_EQ(p.color.a, 255) << ITEMS[id].name << " part " << k;
      // Both axes share one range, because the tile is a square from -0.5 to 0.5 each way. The
      // outermost coordinate on either axis decides.
      float lo, hi;
      switch (p.shape) {
        case IconShape::Rect:
        case IconShape::Rounded:
        case IconShape::PixelRect:
          EXPECT_GT(p.c, 0) << ITEMS[id].name << " part " << k;
          EXPECT_GT(p.d, 0) << ITEMS[id].name << " part " << k;
          // A rectangle is a corner (a, b) with a size (c, d): a = -0.2 with c = 0.4 reaches 0.2.
          lo = std::min(p.a, p.b), hi = std::max(p.a + p.c, p.b + p.d);
          break;
        case IconShape::Disc:
        case IconShape::Ring:
          EXPECT_GT(p.c, 0) << ITEMS[id].name << " part " << k;
          // Discs and rings have their centre at (a, b) and use c as the radius, so c is added on
          // both sides.
          lo = std::min(p.a, p.b) - p.c, hi = std::max(p.a, p.b) + p.c;
          break;
        case IconShape::Line:
        case IconShape::LinePx:
          EXPECT_GT(p.t, 0) << ITEMS[id].name << " part " << k;
          // A line runs from (a, b) to (c, d), so its ends may come in any order. The thickness t
          // is not counted in the extent.
          lo = std::min({p.a, p.b, p.c, p.d}), hi = std::max({p.a, p.b, p.c, p.d});
          break;
        default: lo = hi = p.b; break;
      }
      EXPECT_GE(lo, -0.5f) << ITEMS[id].name << " part " << k << " leaves the tile";
      EXPECT_LE(hi, 0.5f) << ITEMS[id].name << " part " << k << " leaves the tile";
    }
  }
  // The screwdriver is its two lines: a steel shaft and a red handle.
  const ItemIcon& sd = ITEM_ICONS[Screwdriver];
  // The test must stop here if the count is wrong, since the checks below read both parts by
  // index.
  ASSERT_EQ(sd.count, 2);
  EXPECT_EQ(sd.parts[0].shape, IconShape::Line);
  EXPECT_EQ(sd.parts[1].color.r, 210);
  EXPECT_EQ(ITEM_ICONS[BiosBattery].parts[2].shape, IconShape::Plus);
}
