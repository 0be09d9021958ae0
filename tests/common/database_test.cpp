// Table files: loading, cell access with its errors, indexes and the six query modes.
#include "common/ldatabase_unit.h"
#include "temp_dir.h"
#include "trace_capture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Each test gets a fresh fTrace, and tables are written through Load under relative names.
class TableTest : public ::testing::Test {
protected:
    std::unique_ptr<TMyDatabase> Load(const std::string& text, const std::string& name = "t.db")
    {
        // Binary mode writes "\r\n", "\n" and "\r" exactly as given. The temporary stream is
        // flushed and closed at the end of this full expression, before TMyDatabase opens the
        // file.
        std::ofstream(name, std::ios::binary) << text;
        return std::make_unique<TMyDatabase>(name);
    }
    // The values of field f of the selected rows, in result order.
    static std::vector<std::string> Selected(const TMyDatabase& t, const std::string& f)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < t.QueryGetResultCount(); ++i)
            out.push_back(t.QueryGetResultString(f, i));
        return out;
    }
    TempWorkDir fDir;
    TraceCapture fTrace;
};

TEST_F(TableTest, HeaderRowsLineEndsAndEscapes)
{
    // The header "a;b;" makes three fields, the last named "" (position 2). A row holding only "1"
    // leaves its other cells empty. "\n" and "\r" also end rows, and "\\n" inside a cell becomes
    // "\r\n" while other backslashes stay. DBGetString takes the field first, then the row.
    auto t = Load("a;b;\r\n1\nx;y\\nz;w;extra\rback\\slash;\\n\n");
    ASSERT_EQ(3, t->DataFieldCount());
    EXPECT_EQ(3, t->DataCountWithDeleted());
    EXPECT_EQ("t.db", t->FileName());
    EXPECT_EQ(2, t->GetFieldPos(""));
    EXPECT_EQ("1", t->DBGetString(0, 0));
    EXPECT_EQ("", t->DBGetString(1, 0));
    EXPECT_EQ("y\r\nz", t->DBGetString(1, 1));
    EXPECT_EQ("w", t->DBGetString(2, 1));
    EXPECT_EQ("back\\slash", t->DBGetString(0, 2));
    EXPECT_EQ("\r\n", t->DBGetString(1, 2));
    EXPECT_FALSE(t->IsDeleted(1));
    EXPECT_TRUE(fTrace.Alerts().empty());
}

// Each bad read returns "" with exactly one alert worded as shown; the row message has two spaces
// before the index.
TEST_F(TableTest, CellAccessErrorsInTheirExactForm)
{
    auto t = Load("Code;Pays\r\nSN;SENEGAL\r\n");
    const struct { int32_t f, r; const char* alert; } reads[] = {
        {2, 0, "TMyDatabase.DBGetString: champ hors limites 2"},
        {0, 1, "TMyDatabase.DBGetString: index hors limites  1"},
        {-1, 0, "TMyDatabase.DBGetString: champ hors limites -1"},
    };
    for (const auto& c : reads) {
        fTrace.Clear();
        EXPECT_EQ("", t->DBGetString(c.f, c.r));
        EXPECT_EQ((std::vector<std::string>{c.alert}), fTrace.Alerts());
    }
    fTrace.Clear();
    // An out-of-range write alerts and changes nothing: row 0 still reads SENEGAL.
    t->SetData(2, 0, "x");
    EXPECT_EQ((std::vector<std::string>{"TMyDatabase.SetData: Bad Field / pos :  2 0"}), fTrace.Alerts());
    EXPECT_EQ("SENEGAL", t->DBGetString(1, 0));
    fTrace.Clear();
    // Field lookup is case-sensitive. FieldExist adds no alert of its own: after both calls only
    // GetFieldPos's single alert is present.
    EXPECT_EQ(-1, t->GetFieldPos("code"));
    EXPECT_FALSE(t->FieldExist("code"));
    EXPECT_EQ((std::vector<std::string>{"TMyDatabase.GetFieldPos:impossible de trouver le champ code"}), fTrace.Alerts());
    fTrace.Clear();
    EXPECT_FALSE(t->IsDeleted(5));
    EXPECT_EQ((std::vector<std::string>{"TMyDatabase.IsDeleted:Index 5 en dehors des limites du dynamic array"}),
              fTrace.Alerts());
}

TEST_F(TableTest, HeaderOnlyMissingFileAndByteOrderMark)
{
    // A header without rows has one field and zero rows, so any row read alerts that row storage
    // is not assigned.
    auto header = Load("Cip\r\n");
    EXPECT_EQ(1, header->DataFieldCount());
    EXPECT_EQ(0, header->DataCountWithDeleted());
    EXPECT_EQ("", header->DBGetString(0, 0));
    EXPECT_EQ((std::vector<std::string>{"TMyDatabase.DBGetString: fDatas[0] not assigned"}), fTrace.Alerts());
    fTrace.Clear();
    EXPECT_FALSE(header->IsDeleted(0));
    EXPECT_EQ((std::vector<std::string>{"TMyDatabase.IsDeleted:trying to acces a non assigned dynamic array"}),
              fTrace.Alerts());
    fTrace.Clear();
    // A query on an empty table writes a trace line but no alert, which shows Has also sees
    // non-alert lines.
    header->QueryAll();
    EXPECT_EQ(0, header->QueryGetResultCount());
    EXPECT_TRUE(fTrace.Has("TMyDatabase.QueryAll: Requete sur base vide"));
    EXPECT_TRUE(fTrace.Alerts().empty());

    fTrace.Clear();
    // A missing file alerts once at construction. The object stays usable: it has an empty name,
    // no fields and empty reads.
    TMyDatabase missing("nothere.db");
    EXPECT_EQ((std::vector<std::string>{"LDatabase_Unit:TMyDatabase.Create : bad filename nothere.db"}),
              fTrace.Alerts());
    EXPECT_EQ("", missing.FileName());
    EXPECT_EQ(-1, missing.GetFieldPos("Nom Pays"));
    EXPECT_EQ("", missing.DBGetString(0, 0));
    EXPECT_TRUE(fTrace.Has("TMyDatabase.DBGetString: fDatas not assigned"));

    // The byte order mark is kept as part of the first field name, so the name only matches with
    // those bytes in front.
    auto bom = Load("\xEF\xBB\xBFNom Pays\r\nFRANCE\r\n");
    EXPECT_FALSE(bom->FieldExist("Nom Pays"));
    EXPECT_TRUE(bom->FieldExist("\xEF\xBB\xBFNom Pays"));

    auto nothing = Load("");
    EXPECT_EQ(0, nothing->DataFieldCount());
    EXPECT_EQ(0, nothing->DataCountWithDeleted());
}

TEST_F(TableTest, IndexesSortByTypedComparison)
{
    // Each Index(field) entry carries the cell text in Val1, sorted with the typed comparison.
    // Numbers sort by value, dates by date, and other text byte-wise.
    auto t = Load("n;d;t\r\n10;01/02/2020;A9\r\n9;31/01/2020;A10\r\n1,5;15/06/2019;B\r\n");
    auto values = [&](int32_t field) {
        std::vector<std::string> out;
        for (const auto& e : *t->Index(field))
            out.push_back(e.Val1);
        return out;
    };
    EXPECT_EQ((std::vector<std::string>{"1,5", "9", "10"}), values(0));
    EXPECT_EQ((std::vector<std::string>{"15/06/2019", "31/01/2020", "01/02/2020"}), values(1));
    EXPECT_EQ((std::vector<std::string>{"A10", "A9", "B"}), values(2));
}

TEST_F(TableTest, MixedValuesWithoutConsistentOrderStillLoad)
{
    // '2' < '10' as numbers, '10' < '1a' and '1a' < '2' as text: no total order exists.
    auto t = Load("v\r\n10\r\n2\r\n1a\r\n31/02/2020\r\n01/02/2020\r\n9\r\n1,5\r\nA\r\n");
    // Only presence and size are checked: all eight values must be indexed, in whatever order
    // results.
    ASSERT_NE(nullptr, t->Index(0));
    EXPECT_EQ(8u, t->Index(0)->size());
}

TEST_F(TableTest, ImpossibleDateIsReportedWhenComparedWithADate)
{
    auto t = Load("v\r\n31/02/2020\r\n01/02/2020\r\n");
    // The alert is already present right after Load, so the date is parsed while the index is
    // built at load time.
    EXPECT_TRUE(fTrace.Has("erreur encodage date :  31/02/2020"));
    EXPECT_EQ("31/02/2020", (*t->Index(0))[0].Val1); // read as day 0, it sorts first
}

TEST_F(TableTest, ExactAndBeginsByBisection)
{
    // Rows are stored as B, ABC, A, AB, so the index on v reads A, AB, ABC, B.
    auto t = Load("v;row\r\nB;3\r\nABC;2\r\nA;0\r\nAB;1\r\n");
    // BeginsBy keeps values where either one begins with the other, which is why "A" is returned
    // with "AB" and "ABC". Results come in index order.
    t->Query("v", "AB", qmBeginsBy);
    EXPECT_EQ((std::vector<std::string>{"A", "AB", "ABC"}), Selected(*t, "v"));
    t->Query("v", "AB", qmExact);
    EXPECT_EQ((std::vector<std::string>{"AB"}), Selected(*t, "v"));
    // Exact matching is case-sensitive, and a value between entries ("ABD") or below them ("0")
    // finds nothing.
    for (const char* none : {"ab", "ABD", "C", "0"}) {
        t->Query("v", none, qmExact);
        EXPECT_EQ(0, t->QueryGetResultCount()) << none;
    }
    t->Query("v", "B", qmBeginsBy);
    EXPECT_EQ((std::vector<std::string>{"B"}), Selected(*t, "v"));

    // The arguments are the index, the value, and the first and last index positions to search.
    // The result holds the first (Val1) and last (Val2) positions of the matching run, here 0 to
    // 2, the same rows as the BeginsBy query.
    const TPairInteger range = t->DichotomicFind(t->Index(0), "AB", 0, 3);
    EXPECT_EQ(0, range.Val1);
    EXPECT_EQ(2, range.Val2);
    EXPECT_TRUE(fTrace.Alerts().empty());
}

TEST_F(TableTest, BisectionErrorsAndEmptyTables)
{
    auto t = Load("v\r\n");
    // With no rows the search bounds become 0 and -1, which the bisection reports as an invalid
    // pair rather than searching.
    t->Query("v", "x", qmExact);
    EXPECT_EQ(0, t->QueryGetResultCount());
    EXPECT_EQ((std::vector<std::string>{"TMyDatabase.DichotomicFindFirst:Paire Start / Finish non valide : 0,-1"}),
              fTrace.Alerts());
    fTrace.Clear();
    // A null index gives Val1 == -1 and its own alert.
    EXPECT_EQ(-1, t->DichotomicFind(nullptr, "x", 0, 0).Val1);
    EXPECT_EQ((std::vector<std::string>{"TMyDatabase.DichotomicFindFirst:liste index non assignée"}), fTrace.Alerts());
    fTrace.Clear();
    // An unknown field name is reported by GetFieldPos, and the query returns nothing.
    t->Query("nope", "x", qmBeginsBy);
    EXPECT_EQ((std::vector<std::string>{"TMyDatabase.GetFieldPos:impossible de trouver le champ nope"}),
              fTrace.Alerts());
}

TEST_F(TableTest, LargerIndexFindsEveryValueByBisection)
{
    auto code = [](int i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "C%03d", i);
        return std::string(buf);
    };
    std::string text = "n\r\n";
    // 37 and 300 share no factor, so i * 37 % 300 visits each of 0 to 299 exactly once, in
    // scrambled order. For example, i = 1, 2, 9 give 37, 74, 33.
    for (int i = 0; i < 300; ++i)
        text += code((i * 37) % 300) + "\r\n";
    auto t = Load(text);
    // Every seventh code must be found alone by exact bisection over the 300-entry index.
    for (int v = 0; v < 300; v += 7) {
        t->Query("n", code(v), qmExact);
        EXPECT_EQ((std::vector<std::string>{code(v)}), Selected(*t, "n")) << v;
    }
    // Numbers that begin with one another are prefix-compatible, but only the run around
    // the bisection's match is returned: '70'..'79' lie elsewhere in the numeric order.
    std::string numbers = "n\r\n";
    for (int i = 0; i < 100; ++i)
        numbers += std::to_string(i) + "\r\n";
    auto n = Load(numbers, "n.db");
    n->Query("n", "50", qmExact);
    EXPECT_EQ((std::vector<std::string>{"50"}), Selected(*n, "n"));
    n->Query("n", "7", qmBeginsBy);
    EXPECT_EQ((std::vector<std::string>{"7"}), Selected(*n, "n"));
}

TEST_F(TableTest, ExpressionModes)
{
    // The row "(x" is not a valid pattern.
    auto t = Load("v\r\nabc\r\naxc\r\nABC\r\nDAKAR\r\n(x\r\n");
    // Contains treats the query as a pattern searched anywhere in each cell, case-sensitively:
    // "a.c" matches abc and axc but not ABC. RegExp honours anchors such as ^.
    t->Query("v", "a.c", qmContains);
    EXPECT_EQ((std::vector<std::string>{"abc", "axc"}), Selected(*t, "v"));
    t->Query("v", "^A", qmRegExp);
    EXPECT_EQ((std::vector<std::string>{"ABC"}), Selected(*t, "v"));
    t->Query("v", "([", qmRegExp); // does not compile: nothing, no crash
    EXPECT_EQ(0, t->QueryGetResultCount());
    t->Query("v", "(", qmContains);
    EXPECT_EQ(0, t->QueryGetResultCount());
    // IsContained reverses the roles: each cell is a pattern searched in the query text, and cells
    // that fail to compile are skipped.
    t->Query("v", "PHARMACIE DE DAKAR PLATEAU", qmIsContained); // the row "(x" does not compile
    EXPECT_EQ((std::vector<std::string>{"DAKAR"}), Selected(*t, "v"));
}

TEST_F(TableTest, SimilarityRanksEveryRowBestFirstLaterTiesFirst)
{
    auto t = Load("v\r\nMARTINE\r\nDUPONT\r\nMARTIN\r\nXYZ\r\nQQQ\r\n");
    // Every row is returned, ordered by similarity score from best down.
    t->Query("v", "MARTIN", qmSimilarity);
    // XYZ and QQQ both score 0; QQQ comes later in the index, so first.
    EXPECT_EQ((std::vector<std::string>{"MARTIN", "MARTINE", "DUPONT", "XYZ", "QQQ"}), Selected(*t, "v"));
}

TEST_F(TableTest, QueryAllStaleIndexesAndResultReads)
{
    auto t = Load("n;name\r\n3;c\r\n1;a\r\n2;b\r\n");
    // Without an argument the results follow file order. With a field position they follow that
    // field's index: n sorted 1, 2, 3 gives names a, b, c.
    t->QueryAll();
    EXPECT_EQ((std::vector<std::string>{"c", "a", "b"}), Selected(*t, "name"));
    t->QueryAll(0);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Selected(*t, "name"));

    // Row 1 (n = 1) changes from a to z. Later queries see the new cell text, so "a" is gone and
    // "z" is found on that row.
    t->SetData(1, 1, "z");
    t->Query("name", "a", qmExact);
    EXPECT_EQ(0, t->QueryGetResultCount());
    t->Query("name", "z", qmExact);
    EXPECT_EQ((std::vector<std::string>{"1"}), Selected(*t, "n"));

    fTrace.Clear();
    // A position past the results, an unknown field or an empty name each return "". The first two
    // leave a trace line, and none of them raises an alert.
    EXPECT_EQ("", t->QueryGetResultString("n", 1));
    EXPECT_EQ("", t->QueryGetResultString("missing", 0));
    EXPECT_EQ("", t->QueryGetResultString("", 0));
    EXPECT_TRUE(fTrace.Has("TMyDatabase.GetQueryResultString: impossible de trouver n position  1"));
    EXPECT_TRUE(fTrace.Has("TMyDatabase.GetQueryResultString: impossible de trouver missing position  0"));
    EXPECT_TRUE(fTrace.Alerts().empty());
}

} // namespace
