// The sorted key/value list: bisection as the settings and queues rely on it.
#include "common/ltypes_unit.h"

// Both ends are tested before bisecting, and an empty range returns Deb. For keys b, d, f and key
// "e": the middle is "d", "e" is not below it, so the call recurses on (1,1); there "e" > "d"
// gives 2, the slot before "f".
int32_t TListOfPairOfStrings::GetIndex(const std::string& TheKey, int32_t Deb, int32_t Fin) const
{
    if (Deb > Fin)
        return Deb;
    if (TheKey == KeyAt(Deb))
        return Deb;
    if (TheKey == KeyAt(Fin))
        return Fin;
    if (TheKey < KeyAt(Deb))
        return Deb;
    if (TheKey > KeyAt(Fin))
        return Fin + 1;
    const int32_t Milieu = (Deb + Fin) / 2;
    // The ends are already known not to match, so each half drops one end: Deb+1 on the left,
    // Fin-1 on the right.
    if (TheKey < KeyAt(Milieu))
        return GetIndex(TheKey, Deb + 1, Milieu);
    return GetIndex(TheKey, Milieu, Fin - 1);
}

int32_t TListOfPairOfStrings::GetIndex(const std::string& TheKey) const
{
    // An empty list gives Fin = -1, so the result is 0.
    return GetIndex(TheKey, 0, GetCount() - 1);
}

void TListOfPairOfStrings::AddKeyValue(const std::string& TheKey, const std::string& TheValue)
{
    if (TheKey.empty()) {
        M.Error("LTypes_Unit:TListOfPairOfStrings.add: cle vide");
        return;
    }
    if (TheValue.empty())
        M.Warning("LTypes_Unit:TListOfPairOfStrings.add: data vide");
    const int32_t i = GetIndex(TheKey);
    // An existing key only has its value replaced, which keeps the keys unique and in order.
    if (i < GetCount() && KeyAt(i) == TheKey)
        fList[static_cast<size_t>(i)]->Value = TheValue;
    else
        Insert(i, std::make_unique<TPairOfStrings>(TheKey, TheValue));
}

std::string TListOfPairOfStrings::GetValue(const std::string& TheKey) const
{
    const int32_t i = GetIndex(TheKey);
    if (i >= 0 && i < GetCount() && KeyAt(i) == TheKey)
        return fList[static_cast<size_t>(i)]->Value;
    M.Warning("TListOfPairOfStrings.getValue: parametre n'existe pas : " + TheKey);
    return "";
}
