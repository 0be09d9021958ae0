// Checked lists and the sorted key/value list.
#include "common/ltypes_unit.h"
#include "trace_capture.h"

#include <gtest/gtest.h>

namespace {

// Counts its own destruction through the optional pointer, so a test can tell when the list frees
// an item.
struct Item {
    explicit Item(int v, int* destroyed = nullptr) : fValue(v), fDestroyed(destroyed) {}
    ~Item()
    {
        if (fDestroyed)
            ++*fDestroyed;
    }
    int fValue;
    int* fDestroyed;
};

TEST(MyList, InsertChecksItemThenIndex)
{
    TraceCapture trace;
    TMyList<Item> list("test list");
    // Valid positions run from 0 to the count. Inserting at the count appends, so the order
    // becomes 1, 2, 3.
    list.Insert(0, std::make_unique<Item>(1));
    list.Insert(1, std::make_unique<Item>(3)); // at the count: appends
    list.Insert(1, std::make_unique<Item>(2));
    ASSERT_EQ(3, list.GetCount());
    EXPECT_EQ(2, list.GetItem(1)->fValue);
    EXPECT_TRUE(trace.Alerts().empty());

    // Each refused insert leaves the count unchanged and adds one alert, in call order.
    list.Insert(4, std::make_unique<Item>(9));
    list.Insert(-1, std::make_unique<Item>(9));
    list.Insert(99, nullptr); // the null item is refused before the index is looked at
    EXPECT_EQ(3, list.GetCount());
    EXPECT_EQ((std::vector<std::string>{"llTypes_Unit:TMyList.Insert: index trop grand  4",
                                        "llTypes_Unit:TMyList.Insert: index negatif  -1",
                                        "llTypes_Unit:TMyList.Insert:Non Assigned Item"}),
              trace.Alerts());
}

TEST(MyList, NullItemsAndOutOfRangeReads)
{
    TraceCapture trace;
    TMyList<Item> list("queues");
    // Add stores even a null item, with a trace line, and returns its position 0. Reading it back
    // alerts that the result is null.
    EXPECT_EQ(0, list.Add(nullptr));
    EXPECT_TRUE(trace.Has("lTypes_Unit:TMyList.Add: Adding nil to list"));
    EXPECT_EQ(1, list.GetCount());
    EXPECT_EQ(nullptr, list.GetItem(0));
    EXPECT_EQ((std::vector<std::string>{"TMyList.GetItem : resultat nil"}), trace.Alerts());

    trace.Clear();
    // A negative index writes five trace lines in this exact order: the range message naming the
    // list, two further lines, an error banner, then the null-result message.
    EXPECT_EQ(nullptr, list.GetItem(-1));
    EXPECT_EQ((std::vector<std::string>{"TMyList.GetItem[ -1 ] : index hors limites liste id :  queues",
                                        "lmkh", "", "----------ERROR----------",
                                        "TMyList.GetItem : Result est nil"}),
              trace.Lines());
}

TEST(MyList, DeleteHandsOverTheItemAndDestroyFreesTheRest)
{
    TraceCapture trace;
    int destroyed = 0;
    {
        TMyList<Item> list("l");
        list.Add(std::make_unique<Item>(1, &destroyed));
        list.Add(std::make_unique<Item>(2, &destroyed));
        // Delete hands the removed item back to the caller instead of destroying it, so the count
        // stays 0.
        std::unique_ptr<Item> taken = list.Delete(0);
        ASSERT_TRUE(taken);
        EXPECT_EQ(1, taken->fValue);
        EXPECT_EQ(0, destroyed);
        // Deleting at the count is out of range: null is returned with one alert and nothing is
        // removed.
        EXPECT_EQ(nullptr, list.Delete(list.GetCount()));
        EXPECT_EQ((std::vector<std::string>{"lTypes_Unit:TMyList.Delete : Bad index  1"}), trace.Alerts());
        EXPECT_EQ(1, list.GetCount());
    }
    // Both items are gone: the taken one at the end of the block and the one left in the list when
    // the list is destroyed.
    EXPECT_EQ(2, destroyed);
}

TEST(ListOfPairOfStrings, SortedInsertOrReplaceByteOrder)
{
    TraceCapture trace;
    TListOfPairOfStrings pairs;
    // Keys are kept sorted by byte value, so uppercase "B" precedes all lowercase keys and "ab"
    // falls between "a" and "b".
    for (const char* k : {"b", "a", "c", "B", "ab"})
        pairs.AddKeyValue(k, std::string("v") + k);
    // Re-adding an existing key replaces its value; the count stays 5.
    pairs.AddKeyValue("b", "again");
    ASSERT_EQ(5, pairs.GetCount());
    std::vector<std::string> keys;
    for (int32_t i = 0; i < pairs.GetCount(); ++i)
        keys.push_back(pairs.GetItem(i)->Key);
    EXPECT_EQ((std::vector<std::string>{"B", "a", "ab", "b", "c"}), keys);
    EXPECT_EQ("again", pairs.GetValue("b"));
    EXPECT_EQ("vab", pairs.GetValue("ab"));
    EXPECT_TRUE(trace.Lines().empty());
}

TEST(ListOfPairOfStrings, BisectionFindsEveryKeyAndInsertionPoints)
{
    TraceCapture trace;
    TListOfPairOfStrings pairs;
    std::vector<std::string> keys;
    // Builds 20 keys, "Ak" to "Tk", already in sorted order.
    for (int i = 0; i < 40; i += 2) {
        keys.push_back(std::string(1, static_cast<char>('A' + i / 2)) + "k");
        pairs.AddKeyValue(keys.back(), "x");
    }
    for (int32_t i = 0; i < static_cast<int32_t>(keys.size()); ++i) {
        // GetIndex returns the position of a present key, or where a missing key would be
        // inserted. key + "z" sorts just after key and before the next letter's key, hence i + 1.
        EXPECT_EQ(i, pairs.GetIndex(keys[static_cast<size_t>(i)]));
        EXPECT_EQ(i + 1, pairs.GetIndex(keys[static_cast<size_t>(i)] + "z"));
    }
    // "0" sorts before every letter, so its insertion point is 0; an empty list also gives 0.
    EXPECT_EQ(0, pairs.GetIndex("0"));
    EXPECT_EQ(0, TListOfPairOfStrings().GetIndex("x"));
}

TEST(ListOfPairOfStrings, EmptyKeyRefusedEmptyValueWarnedAbsentKeyWarned)
{
    TraceCapture trace;
    TListOfPairOfStrings pairs;
    // An empty key is refused with an alert.
    pairs.AddKeyValue("", "v");
    EXPECT_EQ(0, pairs.GetCount());
    EXPECT_EQ((std::vector<std::string>{"LTypes_Unit:TListOfPairOfStrings.add: cle vide"}), trace.Alerts());
    // An empty value is stored with a warning, and reading it back is silent. An absent key leaves
    // a trace line and returns "".
    pairs.AddKeyValue("k", "");
    EXPECT_EQ(1, pairs.GetCount());
    EXPECT_TRUE(trace.Has("LTypes_Unit:TListOfPairOfStrings.add: data vide"));
    trace.Clear();
    EXPECT_EQ("", pairs.GetValue("k"));
    EXPECT_TRUE(trace.Lines().empty());
    EXPECT_EQ("", TListOfPairOfStrings().GetValue("absent"));
    EXPECT_TRUE(trace.Has("TListOfPairOfStrings.getValue: parametre n'existe pas : absent"));
}

TEST(PairStringStringList, StartsEmpty)
{
    TPairStringStringList p;
    EXPECT_EQ("", p.ValStr);
    EXPECT_TRUE(p.ValStringList.empty());
}

} // namespace
