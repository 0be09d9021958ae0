// XML path-expression store: segment splitting, the three walks, the code index, saving.
#include "store/lxmldbmanager_unit.h"

#include "common/lstring_manager_unit.h"
#include "common/ltrace_unit.h"
#include "common/lutils_unit.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

namespace {
const char* const kEscaped = ".-=";
const char* const kIndexedElement = "client";
const char* const kIndexedAttribute = "code";

// Keeps whitespace-only text that is an element's only child, and keeps CR bytes in
// values (no end-of-line normalisation), so every value reads back as it was written.
const unsigned kParseOptions = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;

bool NameStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

// An XML name: what the written file can hold and read back.
bool IsValidXmlName(const std::string& name)
{
    if (name.empty() || !NameStart(static_cast<unsigned char>(name[0])))
        return false;
    for (const char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (!NameStart(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.')
            return false;
    }
    return true;
}

void StdoutLine(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

int32_t LineOfOffset(const std::string& text, ptrdiff_t offset)
{
    int32_t line = 1;
    for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(text.size()); ++i)
        if (text[static_cast<size_t>(i)] == '\n')
            ++line;
    return line;
}

// The first element among node and its following siblings named name (text nodes have
// no name to match). Looking at the first byte before comparing whole names skips most
// siblings at the cost of one load each.
pugi::xml_node FirstNamed(pugi::xml_node node, const std::string& name)
{
    const char first = name.empty() ? '\0' : name[0];
    for (; node; node = node.next_sibling()) {
        const char* n = node.name();
        if (n[0] == first && node.type() == pugi::node_element && name == n)
            return node;
    }
    return node;
}

size_t ChildCount(pugi::xml_node n)
{
    size_t count = 0;
    for (pugi::xml_node c = n.first_child(); c && count < 2; c = c.next_sibling())
        ++count;
    return count;
}

// The value of an element: that of its only child node, or none.
bool OnlyChildValue(pugi::xml_node n, const char*& value)
{
    if (ChildCount(n) != 1)
        return false;
    value = n.first_child().value();
    return true;
}

bool HasAttributeValue(pugi::xml_node n, const std::string& attr, const std::string& value)
{
    const pugi::xml_attribute a = n.attribute(attr.c_str());
    return a && value == a.value();
}
} // namespace

// One path segment, split and unescaped. A separator byte preceded by a backslash
// (within the text being split) belongs to the text; the backslashes before ".", "-"
// and "=" are removed from N, A and V afterwards.
struct TXMLDBManager::Segment {
    std::string_view S, R;
    std::string N, A, V;
    bool hasEq = false;
    bool last = false;

    explicit Segment(std::string_view path)
    {
        const size_t dot = FindUnescaped(path, '.', 0);
        S = path.substr(0, dot);
        last = dot == std::string_view::npos || dot + 1 >= path.size();
        R = last ? std::string_view() : path.substr(dot + 1);
        const size_t eq = FindUnescaped(S, '=', 0);
        hasEq = eq != std::string_view::npos;
        const std::string_view beforeEq = S.substr(0, eq);
        if (hasEq)
            V = Unescape(Between(S, eq + 1, '='));
        const size_t dash = FindUnescaped(beforeEq, '-', 0);
        N = Unescape(beforeEq.substr(0, dash));
        if (dash != std::string_view::npos)
            A = Unescape(Between(beforeEq, dash + 1, '-'));
    }

private:
    static size_t FindUnescaped(std::string_view t, char sep, size_t from)
    {
        for (size_t i = from; i < t.size(); ++i)
            if (t[i] == sep && !(i > 0 && t[i - 1] == '\\'))
                return i;
        return std::string_view::npos;
    }
    // From `from` to the next unescaped sep (or the end).
    static std::string_view Between(std::string_view t, size_t from, char sep)
    {
        const size_t end = FindUnescaped(t, sep, from);
        return t.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
    }
    static std::string Unescape(std::string_view t)
    {
        if (t.find('\\') == std::string_view::npos)
            return std::string(t);
        return SM.UnescapeChars(std::string(t), kEscaped);
    }
};

TXMLDBManager::TXMLDBManager(const std::string& DBFileName) : fDBFileName(DBFileName)
{
    if (!std::ifstream(DBFileName, std::ios::binary)) {
        fLoadError = DBFileName + ": file not found or not readable";
        return;
    }
    const pugi::xml_parse_result r = fMainDB.load_file(DBFileName.c_str(), kParseOptions);
    if (!r) {
        // The file is read again only to tell the operator the line of the fault.
        std::ifstream in(DBFileName, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        fLoadError = DBFileName + ": " + r.description() + " at line " +
                     std::to_string(LineOfOffset(ss.str(), r.offset)) + ", offset " + std::to_string(r.offset);
        return;
    }
    if (Root().type() != pugi::node_element) {
        fLoadError = DBFileName + ": no root element";
        return;
    }
    fLoaded = true;
}

TXMLDBManager::~TXMLDBManager()
{
    if (fLoaded && fChangedSinceSave)
        Save();
}

void TXMLDBManager::SetIndexEnabled(bool enabled)
{
    fIndexEnabled = enabled;
    fCodeIndex.clear();
}

bool TXMLDBManager::UsesIndex(const Segment& s) const
{
    return fIndexEnabled && s.N == kIndexedElement && s.A == kIndexedAttribute;
}

const std::vector<pugi::xml_node>& TXMLDBManager::IndexedClients(pugi::xml_node parent,
                                                                   const std::string& value)
{
    static const std::vector<pugi::xml_node> none;
    auto it = fCodeIndex.find(parent.internal_object());
    if (it == fCodeIndex.end()) {
        auto& byCode = fCodeIndex[parent.internal_object()];
        for (pugi::xml_node c = parent.child(kIndexedElement); c; c = c.next_sibling(kIndexedElement))
            if (const pugi::xml_attribute a = c.attribute(kIndexedAttribute))
                byCode[a.value()].push_back(c);
        it = fCodeIndex.find(parent.internal_object());
    }
    const auto found = it->second.find(value);
    return found == it->second.end() ? none : found->second;
}

// Takes node out of the tree. Inside a DELETE it goes to the graveyard, so handles that
// the walk still holds stay valid until the walk ends.
void TXMLDBManager::Destroy(pugi::xml_node node)
{
    if (!fCodeIndex.empty()) {
        // An indexed parent inside the subtree (or node itself) goes: its entries would
        // outlive it, keyed by a node that no longer exists. Rebuilt on next use.
        bool holdsIndexedParent = false;
        for (const auto& entry : fCodeIndex)
            for (pugi::xml_node n(entry.first); n && !holdsIndexedParent; n = n.parent())
                holdsIndexedParent = n == node;
        const pugi::xml_attribute code = node.attribute(kIndexedAttribute);
        if (holdsIndexedParent) {
            fCodeIndex.clear();
        } else if (code && std::string(node.name()) == kIndexedElement) {
            const auto it = fCodeIndex.find(node.parent().internal_object());
            if (it != fCodeIndex.end()) {
                auto& v = it->second[code.value()];
                v.erase(std::remove(v.begin(), v.end(), node), v.end());
            }
        }
    }
    if (fGraveyard)
        fGraveyard.append_move(node);
    else
        node.parent().remove_child(node);
}

// ---- GET --------------------------------------------------------------------------

std::string TXMLDBManager::GET(const std::string& aPath, int32_t NbrePAttendu)
{
    std::string result;
    if (fLoaded) {
        GetFrom(Root(), aPath, result);
        result = SM.MonTrim(result, ';'); // each value came with a ';' before it
    }
    if (NbrePAttendu != -1) {
        const int32_t found = SM.FieldCount(result, ';');
        if (found != NbrePAttendu)
            M.Warning("TXMLDBManager.GET: ", aPath, "//", NbrePAttendu, " champs attendus, ", found,
                      " champs retournes");
    }
    return result;
}

std::string TXMLDBManager::GET(pugi::xml_node FromNode, const std::string& aPath)
{
    std::string R0;
    GetFrom(FromNode, aPath, R0);
    return R0;
}

void TXMLDBManager::GetFrom(pugi::xml_node FromNode, std::string_view aPath, std::string& R0)
{
    if (!FromNode)
        return;
    const Segment s(aPath);
    if (s.S.empty()) {
        // Climbing stops at the root element: nothing lies above it for a path.
        if (!IsRoot(FromNode) && !aPath.empty())
            GetFrom(FromNode.parent(), aPath.substr(1), R0);
        return;
    }
    TPatternStatus kind;
    if (!s.hasEq)
        kind = s.last ? psFieldFinal : psField;
    else if (s.last)
        return; // a selector cannot end a read
    else
        kind = s.A.empty() ? psFieldValue : psFieldAttributeValue;

    if (kind == psFieldAttributeValue && UsesIndex(s)) {
        // A read never changes the index's lists (building another parent's entry keeps
        // references to this one valid), so the list is walked in place.
        for (const pugi::xml_node C : IndexedClients(FromNode, s.V))
            GetFrom(C, s.R, R0);
        return;
    }
    for (pugi::xml_node C = FirstNamed(FromNode.first_child(), s.N); C; C = FirstNamed(C.next_sibling(), s.N)) {
        const char* value = nullptr;
        switch (kind) {
        case psField:
            GetFrom(C, s.R, R0);
            break;
        case psFieldFinal:
            if (OnlyChildValue(C, value))
                R0.append(1, ';').append(value);
            break;
        case psFieldAttributeValue:
            if (HasAttributeValue(C, s.A, s.V))
                GetFrom(C, s.R, R0);
            break;
        case psFieldValue:
            if (OnlyChildValue(C, value) && s.V == value)
                GetFrom(C, s.R, R0);
            break;
        default:
            break;
        }
    }
}

// ---- PUT --------------------------------------------------------------------------

std::string TXMLDBManager::PUT(const std::string& aPath)
{
    if (!fLoaded)
        return "";
    fChangedSinceSave = true;
    return PutFrom(Root(), aPath);
}

std::string TXMLDBManager::PUT(pugi::xml_node FromNode, const std::string& aPath)
{
    return PutFrom(FromNode, aPath);
}

std::string TXMLDBManager::PutFrom(pugi::xml_node FromNode, std::string_view aPath)
{
    const Segment s(aPath);
    TPatternStatus kind;
    if (!s.hasEq)
        kind = psField;
    else if (s.last)
        kind = psFieldValueFinal;
    else if (!s.A.empty())
        kind = psFieldAttributeValue;
    else
        return ""; // a value selector before the end of a write path: nothing changes

    if (s.S.empty()) {
        StdoutLine("Remontée arborescence interdite pour le PUT");
        return "";
    }
    std::string result;
    bool found = false, matched = false;
    if (kind == psFieldAttributeValue && UsesIndex(s)) {
        const std::vector<pugi::xml_node> targets = IndexedClients(FromNode, s.V);
        found = matched = !targets.empty();
        for (const pugi::xml_node C : targets)
            result = PutFrom(C, s.R);
    } else {
        for (pugi::xml_node C = FirstNamed(FromNode.first_child(), s.N); C; C = FirstNamed(C.next_sibling(), s.N)) {
            found = true;
            switch (kind) {
            case psField:
                result = PutFrom(C, s.R);
                break;
            case psFieldValueFinal: {
                const size_t n = ChildCount(C);
                if (n == 1)
                    C.first_child().set_value(s.V.c_str());
                else if (n == 0)
                    C.append_child(pugi::node_pcdata).set_value(s.V.c_str());
                else
                    StdoutLine("Brastel_Unit:TBrastel_Form.PUT: multichamp texte");
                result = "ok";
                break;
            }
            case psFieldAttributeValue:
                if (HasAttributeValue(C, s.A, s.V)) {
                    matched = true;
                    result = PutFrom(C, s.R);
                }
                break;
            default:
                break;
            }
        }
    }
    if (found && !(kind == psFieldAttributeValue && !matched))
        return result;

    // Nothing matched: create the element, unless the file could not hold its name.
    if (!IsValidXmlName(s.N) || (kind == psFieldAttributeValue && !IsValidXmlName(s.A)))
        return result;
    pugi::xml_node E = FromNode.append_child(s.N.c_str());
    switch (kind) {
    case psFieldAttributeValue: {
        E.append_attribute(s.A.c_str()).set_value(s.V.c_str());
        if (UsesIndex(s) && fCodeIndex.count(FromNode.internal_object()))
            fCodeIndex[FromNode.internal_object()][s.V].push_back(E);
        result = PutFrom(E, s.R);
        break;
    }
    case psFieldValueFinal:
        E.append_child(pugi::node_pcdata).set_value(s.V.c_str());
        break;
    default:
        result = PutFrom(E, s.R);
        break;
    }
    return result;
}

// ---- DELETE -----------------------------------------------------------------------

std::string TXMLDBManager::DELETE(const std::string& aPath)
{
    if (!fLoaded)
        return "";
    fChangedSinceSave = true;
    fGraveyard = fMainDB.append_child("graveyard");
    DeleteFrom(Root(), aPath);
    fMainDB.remove_child(fGraveyard);
    fGraveyard = pugi::xml_node();
    return "";
}

void TXMLDBManager::DELETE(pugi::xml_node FromNode, const std::string& aPath)
{
    DeleteFrom(FromNode, aPath);
}

void TXMLDBManager::DeleteFrom(pugi::xml_node FromNode, std::string_view aPath)
{
    const Segment s(aPath);
    if (s.S.empty()) {
        if (!IsRoot(FromNode) && FromNode.parent() && !aPath.empty())
            DeleteFrom(FromNode.parent(), s.R);
        return;
    }
    TPatternStatus kind;
    if (!s.hasEq)
        kind = s.last ? psFieldFinal : psField;
    else if (s.A.empty())
        kind = psFieldValue;
    else
        kind = s.last ? psFieldAttributeValueFinal : psFieldAttributeValue;

    // A snapshot of the candidates: the walk below may take nodes out of the tree.
    std::vector<pugi::xml_node> candidates;
    if ((kind == psFieldAttributeValue || kind == psFieldAttributeValueFinal) && UsesIndex(s))
        candidates = IndexedClients(FromNode, s.V);
    else
        for (pugi::xml_node C = FirstNamed(FromNode.first_child(), s.N); C; C = FirstNamed(C.next_sibling(), s.N))
            candidates.push_back(C);

    for (const pugi::xml_node C : candidates) {
        if (C.parent() != FromNode)
            continue; // already taken out by an earlier step of this walk
        const char* value = nullptr;
        switch (kind) {
        case psField:
            DeleteFrom(C, s.R);
            break;
        case psFieldFinal:
            Destroy(C);
            return;
        case psFieldAttributeValue:
            if (HasAttributeValue(C, s.A, s.V))
                DeleteFrom(C, s.R);
            break;
        case psFieldValue:
            if (OnlyChildValue(C, value) && s.V == value)
                DeleteFrom(C, s.R);
            break;
        case psFieldAttributeValueFinal:
            if (HasAttributeValue(C, s.A, s.V)) {
                Destroy(C);
                return;
            }
            break;
        default:
            break;
        }
    }
}

// ---- Saving -----------------------------------------------------------------------

void TXMLDBManager::WriteTree(pugi::xml_writer& writer) const
{
    fMainDB.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
}

std::string TXMLDBManager::ToText() const
{
    std::ostringstream out;
    pugi::xml_writer_stream writer(out);
    WriteTree(writer);
    return out.str();
}

bool TXMLDBManager::Save()
{
    if (!fLoaded)
        return false;
    std::string error;
    const bool written = WriteFileAtomically(
        fDBFileName,
        [this](std::FILE* f) {
            pugi::xml_writer_file writer(f);
            WriteTree(writer);
            return std::ferror(f) == 0;
        },
        &error);
    if (!written) {
        M.Error("TXMLDBManager.Save: impossible d'ecrire " + fDBFileName + " : " + error);
        return false;
    }
    fChangedSinceSave = false;
    return true;
}
