// Checked lists: an owning list that reports misuse through the trace messenger instead of
// failing, the sorted key/value list, and the pair records. Single-threaded.
#pragma once

#include "common/ltrace_unit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Owning list of T; a slot may hold no object. Indexes from 0.
template <typename T> class TMyList {
public:
    explicit TMyList(const std::string& Id) : fId(Id) {}
    virtual ~TMyList() = default;
    TMyList(const TMyList&) = delete;
    TMyList& operator=(const TMyList&) = delete;

    // Appends Item (a null item is warned about and appended all the same); returns its index.
    int32_t Add(std::unique_ptr<T> Item)
    {
        if (!Item)
            M.Warning("lTypes_Unit:TMyList.Add: Adding nil to list");
        fList.push_back(std::move(Item));
        return static_cast<int32_t>(fList.size()) - 1;
    }
    // Inserts before Index (Index = count appends); refuses a null item or a bad index.
    void Insert(int32_t Index, std::unique_ptr<T> Item)
    {
        if (!Item) {
            M.Error("llTypes_Unit:TMyList.Insert:Non Assigned Item");
            return;
        }
        if (Index < 0) {
            M.Error("llTypes_Unit:TMyList.Insert: index negatif ", Index);
            return;
        }
        if (Index > GetCount()) {
            M.Error("llTypes_Unit:TMyList.Insert: index trop grand ", Index);
            return;
        }
        fList.insert(fList.begin() + Index, std::move(Item));
    }
    // Unlinks the item at Index and hands it to the caller; null and an error on a bad index.
    std::unique_ptr<T> Delete(int32_t Index)
    {
        if (Index < 0 || Index >= GetCount()) {
            M.Error("lTypes_Unit:TMyList.Delete : Bad index ", Index);
            return nullptr;
        }
        std::unique_ptr<T> item = std::move(fList[static_cast<size_t>(Index)]);
        fList.erase(fList.begin() + Index);
        return item;
    }
    int32_t GetCount() const { return static_cast<int32_t>(fList.size()); }
    // The item at Index, or null (reported) for an empty slot or an index out of range.
    T* GetItem(int32_t Index) const
    {
        if (Index >= 0 && Index < GetCount()) {
            T* item = fList[static_cast<size_t>(Index)].get();
            if (!item)
                M.Error("TMyList.GetItem : resultat nil");
            return item;
        }
        M.Mess("TMyList.GetItem[", Index, "] : index hors limites liste id : ", fId);
        M.Mess("lmkh");
        M.Error("TMyList.GetItem : Result est nil");
        return nullptr;
    }
    // Destroys every item and empties the list.
    void ClearAndFreeEachObject() { fList.clear(); }

protected:
    std::vector<std::unique_ptr<T>> fList;
    std::string fId;
};

class TPairOfStrings {
public:
    TPairOfStrings(const std::string& aKey, const std::string& aValue) : Key(aKey), Value(aValue) {}
    std::string Key;
    std::string Value;
};

// Key/value pairs in strictly ascending byte-wise key order, no empty key, found by bisection.
class TListOfPairOfStrings : public TMyList<TPairOfStrings> {
public:
    explicit TListOfPairOfStrings(const std::string& Id = "TListOfPairOfStrings") : TMyList(Id) {}
    // Insert-or-replace; an empty key is refused, an empty value warned about and stored.
    void AddKeyValue(const std::string& TheKey, const std::string& TheValue);
    // The value of TheKey, or '' with a warning naming the key.
    std::string GetValue(const std::string& TheKey) const;
    // Index of TheKey, or where it would be inserted.
    int32_t GetIndex(const std::string& TheKey) const;
    int32_t GetIndex(const std::string& TheKey, int32_t Deb, int32_t Fin) const;

private:
    const std::string& KeyAt(int32_t i) const { return fList[static_cast<size_t>(i)]->Key; }
};

// A label with its owned list of strings (a client program's address and its pending
// grid updates).
class TPairStringStringList {
public:
    std::string ValStr;
    std::vector<std::string> ValStringList;
};
