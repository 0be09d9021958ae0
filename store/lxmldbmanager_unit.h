// XML path-expression store: the customer file held in memory, read and changed through
// dotted paths such as 'clients.client-code=0012.societe', written back whole by Save.
// Plain C++ (pugixml), used from the one event-loop thread.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Kinds of path segment.
enum TPatternStatus {
    psField,                    // a name to descend through
    psFieldFinal,               // a name at the end
    psFieldValue,               // name=value, selecting by value
    psFieldValueFinal,          // name=value at the end: an assignment
    psFieldAttributeValue,      // name-attribute=value, selecting by attribute
    psFieldAttributeValueFinal, // name-attribute=value at the end
};

class TXMLDBManager {
public:
    // Reads DBFileName. The file must exist and be well-formed with an element first;
    // otherwise Loaded() is false and LoadError() says which file and what is wrong.
    explicit TXMLDBManager(const std::string& DBFileName);
    // Saves the tree when it changed since the last Save (nothing is ever lost, and a
    // window that saved on close does not write the same file twice), then releases it.
    ~TXMLDBManager();
    TXMLDBManager(const TXMLDBManager&) = delete;
    TXMLDBManager& operator=(const TXMLDBManager&) = delete;

    bool Loaded() const { return fLoaded; }
    const std::string& LoadError() const { return fLoadError; }

    // The values at aPath, ';'-joined and trimmed of ';' at both ends. When NbrePAttendu
    // is not -1 and the count differs, a warning is traced (the values are returned all
    // the same).
    std::string GET(const std::string& aPath, int32_t NbrePAttendu);
    // Writes the value that ends aPath, creating what is missing. "ok" when it was written
    // into an element that already existed, '' otherwise.
    std::string PUT(const std::string& aPath);
    // Removes the first element matching the last segment under each parent reached.
    std::string DELETE(const std::string& aPath);
    // Replaces the file atomically with the whole tree; false (error traced) on failure,
    // leaving the old file whole.
    bool Save();

    // Recursive workers, from a given node.
    std::string GET(pugi::xml_node FromNode, const std::string& aPath);
    std::string PUT(pugi::xml_node FromNode, const std::string& aPath);
    void DELETE(pugi::xml_node FromNode, const std::string& aPath);

    // The whole tree as Save writes it.
    std::string ToText() const;
    // Walks without the code index (the plain definition); for tests and benchmarks.
    void SetIndexEnabled(bool enabled);

private:
    struct Segment;
    // Appends the values found, each preceded by ';', to R0.
    void GetFrom(pugi::xml_node FromNode, std::string_view aPath, std::string& R0);
    std::string PutFrom(pugi::xml_node FromNode, std::string_view aPath);
    void DeleteFrom(pugi::xml_node FromNode, std::string_view aPath);
    bool UsesIndex(const Segment& s) const;
    // The children of parent named "client" whose attribute "code" is value, in order.
    const std::vector<pugi::xml_node>& IndexedClients(pugi::xml_node parent, const std::string& value);
    void Destroy(pugi::xml_node node);
    // Writes the tree in the layout of the saved file.
    void WriteTree(pugi::xml_writer& writer) const;
    bool IsRoot(pugi::xml_node node) const { return node == Root(); }
    pugi::xml_node Root() const { return fMainDB.first_child(); }

    pugi::xml_document fMainDB;
    std::string fDBFileName;
    bool fLoaded = false;
    bool fChangedSinceSave = false; // a PUT or DELETE ran since the last successful Save
    std::string fLoadError;

    // Code index: per parent node, its "client" children by "code" attribute value, in
    // document order, duplicates kept. Built lazily; kept exact by PUT and DELETE.
    bool fIndexEnabled = true;
    std::unordered_map<pugi::xml_node_struct*, std::unordered_map<std::string, std::vector<pugi::xml_node>>>
        fCodeIndex;
    pugi::xml_node fGraveyard; // nodes removed during one DELETE, destroyed at its end
};
