// Read-only text tables (".db"): a header of field names, one row per line, ';' between
// values. Cells are read by field and row; every field has a sorted index used by the
// six query modes. Plain C++, used from the one event-loop thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum TQueryMode {
    qmExact = 0,
    qmBeginsBy = 1,
    qmRegExp = 2,
    qmSimilarity = 3,
    qmContains = 4,
    qmIsContained = 5,
};

// One index entry: a value and the row it comes from.
struct TPairOfStringInt {
    std::string Val1;
    int32_t Val2 = 0;
};

// Positions of the first and last matching entries of an index; (-1, -1) for none.
struct TPairInteger {
    int32_t Val1 = -1;
    int32_t Val2 = -1;
};

using TTableIndex = std::vector<TPairOfStringInt>;

class TMyDatabase {
public:
    // Loads aFileName; a missing file is reported and leaves an empty table.
    explicit TMyDatabase(const std::string& aFileName);

    void LoadFromFile(const std::string& aFileName);
    void LoadFromStringList(const std::vector<std::string>& theStringList);
    void FillFieldsNames(const std::string& theNamesChain);
    int32_t DataFieldCount() const { return static_cast<int32_t>(fFieldNames.size()); }
    // Rows, deleted ones included; 0 when the table has no field.
    int32_t DataCountWithDeleted() const;
    // Writes one cell (reported and ignored out of range); makes the field's index stale.
    void SetData(int32_t Field, int32_t Pos, const std::string& Val);
    // One cell, or '' (reported) for a deleted row or a position out of range.
    std::string DBGetString(int32_t Fld, int32_t Idx) const;
    bool IsDeleted(int32_t Idx) const;
    // Number of the field named theField (case-sensitive), or -1 (reported).
    int32_t GetFieldPos(const std::string& theField) const;
    bool FieldExist(const std::string& theField) const;
    const std::string& FileName() const { return fFileName; }

    // ---- Indexes and queries ----
    void IndexesCreate();
    void IndexCreateField(int32_t theField);
    void IndexEmptyAll();
    // Bisection of theVal over theList[Start..Finish] with prefix-compatible equality,
    // widened over the whole list around the match.
    TPairInteger DichotomicFind(const TTableIndex* theList, const std::string& theVal, int32_t Start,
                                int32_t Finish) const;
    // Rebuilds stale indexes and empties the result sets.
    void QueryInit();
    // Selects rows of theField compared with theVal in Mode; the result replaces the last.
    void Query(const std::string& theField, const std::string& theVal, TQueryMode Mode);
    void _Query(const std::string& theField, const std::string& theVal, TQueryMode Mode);
    // Every row: in the order of field Index's index when given, else in file order.
    void QueryAll(int32_t Index = -1);
    int32_t QueryGetResultCount() const { return static_cast<int32_t>(fQueryResults.size()); }
    // theField of the thePos-th selected row, or '' with a warning.
    std::string QueryGetResultString(const std::string& theField, int32_t thePos) const;

    // The index of a field (test seam); null when there is none.
    const TTableIndex* Index(int32_t field) const;

private:
    bool HasFields() const { return !fFieldNames.empty(); }

    std::vector<std::vector<std::string>> fDatas; // by field, then row
    std::vector<std::string> fFieldNames;
    std::vector<bool> fDeletedFlag;
    std::vector<TTableIndex> fIndexes;
    std::vector<bool> fHasIndex;
    std::vector<bool> fIndexIsUpdated;
    std::string fFileName;
    std::vector<int32_t> fQueryResults;
    std::vector<int32_t> fCurrentQueryResult;
};
