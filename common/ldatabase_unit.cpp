// Text tables: loading, cell access, sorted indexes, bisection and the six query modes.
#include "common/ldatabase_unit.h"

#include "common/lregex.h"
#include "common/lstring_manager_unit.h"
#include "common/ltrace_unit.h"
#include "common/lutils_unit.h"

#include <algorithm>
#include <filesystem>

namespace {
// Bottom-up merge sort of positions by `less`. Unlike the standard sorts it stays within
// bounds even when the ordering is not consistent (the typed comparison mixes numeric
// and textual orders), so odd table contents can never crash a load.
template <typename Less> void SafeMergeSort(std::vector<size_t>& order, Less less)
{
    // Each pass merges adjacent runs of length width from order into tmp and then swaps the two.
    // The lo blocks cover the whole vector, so every slot of tmp is rewritten before the swap.
    // Example: five positions take passes of width 1, 2 and 4.
    std::vector<size_t> tmp(order.size());
    for (size_t width = 1; width < order.size(); width *= 2) {
        for (size_t lo = 0; lo < order.size(); lo += 2 * width) {
            // mid and hi are clamped to the size. A last block shorter than width is copied
            // unchanged, a short right run is still merged, and no index passes the end whatever
            // less answers.
            const size_t mid = std::min(lo + width, order.size());
            const size_t hi = std::min(lo + 2 * width, order.size());
            size_t i = lo, j = mid, k = lo;
            // The right element is taken only when it is strictly less than the left one, so equal
            // keys keep their relative order and the sort is stable.
            while (i < mid && j < hi)
                tmp[k++] = less(order[j], order[i]) ? order[j++] : order[i++];
            while (i < mid)
                tmp[k++] = order[i++];
            while (j < hi)
                tmp[k++] = order[j++];
        }
        order.swap(tmp);
    }
}
} // namespace

// A path that is not a regular file, such as a missing file or a directory, is reported and
// nothing is loaded. The table then has no fields and FileName stays empty.
TMyDatabase::TMyDatabase(const std::string& aFileName)
{
    if (std::filesystem::is_regular_file(aFileName)) {
        LoadFromFile(aFileName); // sets FileName
    } else {
        M.Error("LDatabase_Unit:TMyDatabase.Create : bad filename", aFileName);
    }
}

void TMyDatabase::LoadFromFile(const std::string& aFileName)
{
    std::vector<std::string> lines;
    // A failed read returns before fFileName is set, so any table and file name already loaded
    // stay as they were.
    if (!ReadTextLines(aFileName, lines))
        return;
    fFileName = aFileName;
    LoadFromStringList(lines);
}

void TMyDatabase::FillFieldsNames(const std::string& theNamesChain)
{
    // Only the slots already in fFieldNames are filled, so the caller must size the vector first.
    // Fields are numbered from 1 for SM.GetField.
    for (size_t i = 0; i < fFieldNames.size(); ++i)
        fFieldNames[i] = SM.GetField(theNamesChain, static_cast<int32_t>(i) + 1, ';');
}

void TMyDatabase::LoadFromStringList(const std::vector<std::string>& theStringList)
{
    if (theStringList.empty())
        return; // no header: a table without fields or rows
    const std::string& header = theStringList[0];
    // The header alone decides the field count n. Each data line is read for exactly n fields, so
    // values beyond n on a row are not read.
    const int32_t n = SM.FieldCount(header, ';');
    fFieldNames.assign(static_cast<size_t>(n), std::string());
    FillFieldsNames(header);
    const size_t rows = theStringList.size() - 1;
    // fDeletedFlag and fIndexIsUpdated must be sized before the cell loop. SetData checks Pos
    // against fDeletedFlag.size() and writes fIndexIsUpdated, so without this every write would be
    // rejected as out of range.
    fDeletedFlag.assign(rows, false);
    fDatas.assign(static_cast<size_t>(n), std::vector<std::string>(rows));
    fIndexIsUpdated.assign(static_cast<size_t>(n), false);
    // Example: the lines "name;qty", "pen;3", "ink;5" give n = 2, rows = 2 and fDatas[1] = {"3",
    // "5"}. Line k fills row k - 1, and each value passes through SM.SlashNToCR.
    for (size_t k = 1; k <= rows; ++k)
        for (int32_t j = 1; j <= n; ++j)
            SetData(j - 1, static_cast<int32_t>(k - 1), SM.SlashNToCR(SM.GetField(theStringList[k], j, ';')));
    // All indexes are rebuilt once after the cells, since each SetData marked its field stale.
    IndexesCreate();
}

int32_t TMyDatabase::DataCountWithDeleted() const
{
    // One flag exists per row, deleted or not, so the flags' count is the row count.
    return HasFields() ? static_cast<int32_t>(fDeletedFlag.size()) : 0;
}

void TMyDatabase::SetData(int32_t Field, int32_t Pos, const std::string& Val)
{
    if (Field < 0 || Field >= DataFieldCount() || Pos < 0 || Pos >= DataCountWithDeleted()) {
        M.Error("TMyDatabase.SetData: Bad Field / pos : ", Field, Pos);
        return;
    }
    // Writing a cell clears the row's deleted flag, so SetData also revives a deleted row.
    fDeletedFlag[static_cast<size_t>(Pos)] = false;
    fDatas[static_cast<size_t>(Field)][static_cast<size_t>(Pos)] = Val;
    // The index is only marked stale here. QueryInit, _Query or IndexesCreate rebuilds it later.
    fIndexIsUpdated[static_cast<size_t>(Field)] = false;
}

std::string TMyDatabase::DBGetString(int32_t Fld, int32_t Idx) const
{
    const int32_t rows = DataCountWithDeleted();
    // The deleted check runs first but only once Idx is known to be in range, so fDeletedFlag is
    // never read out of bounds.
    if (rows > 0 && Idx >= 0 && Idx < rows && fDeletedFlag[static_cast<size_t>(Idx)]) {
        M.Error("TMyDatabase.DBGetString:Trying to Get deleted Data at pos " + std::to_string(Idx));
        return "";
    }
    if (!HasFields()) {
        M.Error("TMyDatabase.DBGetString: fDatas not assigned");
        return "";
    }
    if (Fld < 0 || Fld >= DataFieldCount()) {
        M.Error("TMyDatabase.DBGetString: champ hors limites", Fld);
        return "";
    }
    if (rows == 0) {
        M.Error("TMyDatabase.DBGetString: fDatas[" + std::to_string(Fld) + "] not assigned");
        return "";
    }
    if (Idx < 0 || Idx >= rows) {
        M.Error("TMyDatabase.DBGetString: index hors limites ", Idx);
        return "";
    }
    return fDatas[static_cast<size_t>(Fld)][static_cast<size_t>(Idx)];
}

bool TMyDatabase::IsDeleted(int32_t Idx) const
{
    if (DataCountWithDeleted() == 0) {
        M.Error("TMyDatabase.IsDeleted:trying to acces a non assigned dynamic array");
        return false;
    }
    if (Idx < 0 || Idx > DataCountWithDeleted() - 1) {
        M.Error("TMyDatabase.IsDeleted:Index " + std::to_string(Idx) + " en dehors des limites du dynamic array");
        return false;
    }
    return fDeletedFlag[static_cast<size_t>(Idx)];
}

int32_t TMyDatabase::GetFieldPos(const std::string& theField) const
{
    // When two fields share a name, the first one wins.
    const auto it = std::find(fFieldNames.begin(), fFieldNames.end(), theField);
    if (it == fFieldNames.end()) {
        M.Error("TMyDatabase.GetFieldPos:impossible de trouver le champ " + theField);
        return -1;
    }
    return static_cast<int32_t>(it - fFieldNames.begin());
}

bool TMyDatabase::FieldExist(const std::string& theField) const
{
    return std::find(fFieldNames.begin(), fFieldNames.end(), theField) != fFieldNames.end();
}

// ---- Indexes ----------------------------------------------------------------------

void TMyDatabase::IndexesCreate()
{
    M.Refresh();
    IndexEmptyAll();
    // Every per-field vector is resized to the current field count, so slot f exists for each
    // field f before building.
    fIndexes.assign(fFieldNames.size(), TTableIndex());
    fHasIndex.assign(fFieldNames.size(), false);
    fIndexIsUpdated.assign(fFieldNames.size(), false);
    for (int32_t f = 0; f < DataFieldCount(); ++f)
        IndexCreateField(f);
}

void TMyDatabase::IndexCreateField(int32_t theField)
{
    if (theField < 0 || theField >= DataFieldCount())
        return;
    // This covers a field list that grew since the last IndexesCreate. The new slots start with no
    // index.
    if (fIndexes.size() != fFieldNames.size()) {
        fIndexes.resize(fFieldNames.size());
        fHasIndex.resize(fFieldNames.size(), false);
    }
    TTableIndex entries;
    std::vector<TTypedText> keys;
    // Deleted rows are left out, so an entry's position in the index differs from its row number.
    // Val2 keeps the row.
    for (int32_t row = 0; row < DataCountWithDeleted(); ++row) {
        if (fDeletedFlag[static_cast<size_t>(row)])
            continue;
        entries.push_back({DBGetString(theField, row), row});
        // Each value is parsed once into a typed key here, instead of at every comparison of the
        // sort.
        keys.push_back(SM.MakeTypedText(entries.back().Val1));
    }
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Positions are sorted rather than entries, so keys and entries stay aligned. In the typed
    // order "9" comes before "10", where byte order would put "10" first.
    SafeMergeSort(order, [&](size_t a, size_t b) { return SM.CompareTypedTexts(keys[a], keys[b]) < 0; });
    TTableIndex sorted;
    sorted.reserve(entries.size());
    for (const size_t i : order)
        sorted.push_back(std::move(entries[i]));
    fIndexes[static_cast<size_t>(theField)] = std::move(sorted);
    fHasIndex[static_cast<size_t>(theField)] = true;
    fIndexIsUpdated[static_cast<size_t>(theField)] = true;
}

void TMyDatabase::IndexEmptyAll()
{
    fIndexes.clear();
    fHasIndex.clear();
}

const TTableIndex* TMyDatabase::Index(int32_t field) const
{
    if (field < 0 || static_cast<size_t>(field) >= fHasIndex.size() || !fHasIndex[static_cast<size_t>(field)])
        return nullptr;
    return &fIndexes[static_cast<size_t>(field)];
}

TPairInteger TMyDatabase::DichotomicFind(const TTableIndex* theList, const std::string& theVal, int32_t Start,
                                         int32_t Finish) const
{
    if (!theList) {
        M.Error("TMyDatabase.DichotomicFindFirst:liste index non assignée");
        return {};
    }
    const int32_t count = static_cast<int32_t>(theList->size());
    if (Start < 0 || Start >= count || Finish < 0 || Finish >= count || Start > Finish) {
        M.Error("TMyDatabase.DichotomicFindFirst:Paire Start / Finish non valide : " + std::to_string(Start) + "," +
                std::to_string(Finish));
        return {};
    }
    // cmp is 0 when either text begins with the other, so "ab" is equal to both "ab" and "abc".
    // Otherwise the typed order of the index decides.
    auto cmp = [&](int32_t pos) { return SM.CompareStrWithBeginsBy(theVal, (*theList)[static_cast<size_t>(pos)].Val1); };
    const int32_t cps = cmp(Start);
    const int32_t cpf = cmp(Finish);
    // If theVal is below the first entry or above the last entry of the range, nothing inside the
    // range can match.
    if (cps < 0 || cpf > 0)
        return {};
    int32_t seed = -1;
    if (cps == 0)
        seed = Start;
    if (cpf == 0)
        seed = Finish;
    // Any matching bound or middle becomes the seed. When several match, the middle wins.
    const int32_t middle = (Start + Finish) / 2;
    const int32_t cpm = cmp(middle);
    if (cpm == 0)
        seed = middle;
    // With no match, the half on theVal's side is searched next, middle included. A range of two
    // adjacent entries with no match ends the search.
    if (seed == -1) {
        if (Finish - Start > 1)
            return cpm < 0 ? DichotomicFind(theList, theVal, Start, middle)
                           : DichotomicFind(theList, theVal, middle, Finish);
        return {};
    }
    // The run of matches is widened from the seed over the whole list, not just Start..Finish.
    // Example: with the index "ab", "abc", "b" and theVal "ab", the seed is 1, first walks down to
    // 0 and last stops before "b", giving (0, 1).
    int32_t first = seed;
    while (first >= 0 && cmp(first) == 0)
        --first;
    ++first;
    int32_t last = seed;
    while (last < count && cmp(last) == 0)
        ++last;
    --last;
    return {first, last};
}

// ---- Queries ----------------------------------------------------------------------

void TMyDatabase::QueryInit()
{
    // Only stale indexes are rebuilt, so a query after no writes does no sorting.
    for (int32_t f = 0; f < DataFieldCount(); ++f)
        if (!fIndexIsUpdated[static_cast<size_t>(f)])
            IndexCreateField(f);
    fQueryResults.clear();
    fCurrentQueryResult.clear();
}

void TMyDatabase::Query(const std::string& theField, const std::string& theVal, TQueryMode Mode)
{
    QueryInit();
    _Query(theField, theVal, Mode);
    // _Query writes only fCurrentQueryResult. This copy is what QueryGetResultCount and
    // QueryGetResultString read.
    fQueryResults = fCurrentQueryResult;
}

void TMyDatabase::_Query(const std::string& theField, const std::string& theVal, TQueryMode Mode)
{
    fCurrentQueryResult.clear();
    const int32_t field = GetFieldPos(theField);
    if (field == -1)
        return;
    if (!fIndexIsUpdated[static_cast<size_t>(field)])
        IndexCreateField(field);
    const TTableIndex& I = fIndexes[static_cast<size_t>(field)];
    const int32_t C = static_cast<int32_t>(I.size());
    switch (Mode) {
    case qmExact:
    case qmBeginsBy: {
        // On an empty index C - 1 is -1, so DichotomicFind reports the pair and returns (-1, -1),
        // which selects nothing.
        const TPairInteger found = DichotomicFind(&I, theVal, 0, C - 1);
        int32_t first = found.Val1, last = found.Val2;
        if (first == -1)
            break;
        // Exact mode narrows the prefix run from both ends until its first and last entries equal
        // theVal. In the example above, theVal "ab" keeps only (0, 0).
        if (Mode == qmExact) {
            while (first <= last && I[static_cast<size_t>(first)].Val1 != theVal)
                ++first;
            while (last >= first && I[static_cast<size_t>(last)].Val1 != theVal)
                --last;
        }
        for (int32_t p = first; p <= last; ++p)
            fCurrentQueryResult.push_back(I[static_cast<size_t>(p)].Val2);
        break;
    }
    case qmRegExp:
    case qmContains: {
        // The same pattern for every entry: compiled once (a pattern that does not
        // compile selects nothing).
        const TRegex re(Mode == qmRegExp ? theVal : "^.*" + theVal + ".*$");
        for (const auto& e : I)
            if (re.Search(e.Val1))
                fCurrentQueryResult.push_back(e.Val2);
        break;
    }
    case qmIsContained:
        for (const auto& e : I)
            if (SM.RegexMatch("^.*" + e.Val1 + ".*$", theVal))
                fCurrentQueryResult.push_back(e.Val2);
        break;
    case qmSimilarity: {
        // Best score first; among equal scores the entry later in the index comes first.
        struct Scored {
            double score;
            size_t pos;
            int32_t row;
        };
        std::vector<Scored> scored;
        scored.reserve(I.size());
        for (size_t p = 0; p < I.size(); ++p)
            scored.push_back({SM.Distance(theVal, I[p].Val1), p, I[p].Val2});
        std::sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
            // The position tie-break makes the order strict, so std::sort, which is not stable,
            // still gives a fixed sequence.
            return a.score != b.score ? a.score > b.score : a.pos > b.pos;
        });
        for (const auto& s : scored)
            fCurrentQueryResult.push_back(s.row);
        break;
    }
    }
}

void TMyDatabase::QueryAll(int32_t Index)
{
    QueryInit();
    // With an indexed field, rows follow that index, which already leaves out deleted rows. The
    // default -1 falls through to file order.
    if (Index >= 0 && Index < DataFieldCount() && fHasIndex[static_cast<size_t>(Index)]) {
        for (const auto& e : fIndexes[static_cast<size_t>(Index)])
            fCurrentQueryResult.push_back(e.Val2);
    } else if (DataFieldCount() == 0 || DataCountWithDeleted() == 0) {
        M.Mess("TMyDatabase.QueryAll: Requete sur base vide");
    } else {
        for (int32_t row = 0; row < DataCountWithDeleted(); ++row)
            if (!fDeletedFlag[static_cast<size_t>(row)])
                fCurrentQueryResult.push_back(row);
    }
    fQueryResults = fCurrentQueryResult;
}

std::string TMyDatabase::QueryGetResultString(const std::string& theField, int32_t thePos) const
{
    // FieldExist is checked first so that an unknown name reaches only the warning below, not
    // GetFieldPos's error report.
    const int32_t field = FieldExist(theField) ? GetFieldPos(theField) : -1;
    if (!fQueryResults.empty() && thePos >= 0 && thePos < QueryGetResultCount() && !theField.empty() &&
        field != -1)
        return fDatas[static_cast<size_t>(field)][static_cast<size_t>(fQueryResults[static_cast<size_t>(thePos)])];
    M.Warning("TMyDatabase.GetQueryResultString: impossible de trouver " + theField + " position ", thePos);
    return "";
}
