// Client information views: the full record, its printable form, its first e-mail
// address, and the first e-mail addresses of several records.
#include "app/Quorvel_Server_unit.h"

#include "common/ldebug_unit.h"
#include "common/lstring_manager_unit.h"
#include "common/ltrace_unit.h"
#include "store/lxmldbmanager_unit.h"

namespace {
// Keeps "oui" and "non" as they are and turns any other value into "non". An absent flag reads as
// an empty string from GET, so it also becomes "non".
std::string OuiNon(const std::string& v) { return v == "oui" || v == "non" ? v : "non"; }

// Keeps "ups", "dhl" and "chronopost" and turns any other carrier into "chronopost". For example,
// "fedex" or an empty field gives "chronopost".
std::string Carrier(const std::string& v) { return v == "ups" || v == "dhl" || v == "chronopost" ? v : "chronopost"; }
} // namespace

// Builds one ';'-joined record in this order: the code, four scalar fields, a count and that many
// field groups for e-mails, telephones and addresses, four flags, the carrier, and finally the
// note count and its lines. A malformed number is traced as a warning and gives an empty string.
std::string TClients_Form::BuildClientInfo(const std::string& aClientNum)
{
    DM.DeclareBegin("TClients_Form.BuildClientInfo");
    if (!SM.IsAClientNumber(aClientNum)) {
        M.Warning("TClients_Form.BuildClientInfo - Numéro de client non conforme", aClientNum);
        DM.DeclareEnd("TClients_Form.BuildClientInfo");
        return "";
    }
    TXMLDBManager& db = *ClientsXMLDBMgr;
    const std::string p = "clients.client-code=" + aClientNum;
    // Passing -1 tells GET not to check how many values came back.
    auto get = [&](const std::string& rest) { return db.GET(p + rest, -1); };
    std::string r = aClientNum + ";";
    for (const char* f : {".societe", ".contact", ".immatriculation_tva", ".echeance"})
        r += get(f) + ";";

    struct Container {
        const char* items;  // the item numbers
        const char* prefix; // one item by number
        std::vector<const char*> fields;
    };
    const Container containers[] = {
        {".emails.email.index", ".emails.email-index=", {".adresse_mail"}},
        {".telephones.telephone.index", ".telephones.telephone-index=", {".tag", ".numero"}},
        {".adresses.adresse.index", ".adresses.adresse-index=",
         {".tag", ".societe", ".contact", ".adresse1", ".adresse2", ".adresse3", ".code_postal", ".ville", ".pays",
          ".telephone"}},
    };
    for (const auto& c : containers) {
        // The count is the number of entries in the index list. Items are then read by the numbers
        // 1 to n, not by the values in the list. For an index list "1;2" with three fields per
        // item, six values follow the count.
        const int32_t n = SM.FieldCount(get(c.items), ';');
        r += std::to_string(n) + ";";
        for (int32_t i = 1; i <= n; ++i)
            for (const char* f : c.fields)
                r += get(c.prefix + std::to_string(i) + f) + ";";
    }
    for (const char* flag : {".via_ubipharm", ".minorer", ".enlever_para", ".facture_dans_colis"})
        r += OuiNon(get(flag)) + ";";
    r += Carrier(get(".transporteur")) + ";";
    const int32_t notes = SM.FieldCount(get(".notes.note.index"), ';');
    r += std::to_string(notes) + ";";
    for (int32_t i = 1; i <= notes; ++i)
        r += get(".notes.note-index=" + std::to_string(i) + ".ligne") + ";";
    // Every piece was appended with a trailing ';'. Dropping one character removes only the
    // separator after the last note, or after the note count when there are none.
    r = SM.RemoveCharsFromEnd(r, 1);
    DM.DeclareEnd("TClients_Form.BuildClientInfo");
    return r;
}

// Gives five client fields, then five fields of the address whose index is 1. Unlike
// BuildClientInfo, the trailing ';' is kept, and a bad number is traced as an error.
std::string TClients_Form::BuildClientInfoPourImpression(const std::string& aClientNum)
{
    DM.DeclareBegin("TClients_Form.BuildClientInfoPourImpression");
    if (!SM.IsAClientNumber(aClientNum)) {
        M.Error("TClients_Form.BuildClientInfoPourImpression - mauvais numéro de client", aClientNum);
        DM.DeclareEnd("TClients_Form.BuildClientInfoPourImpression");
        return "";
    }
    const std::string p = "clients.client-code=" + aClientNum;
    std::string r;
    for (const char* f : {".echeance", ".via_ubipharm", ".societe", ".contact", ".immatriculation_tva"})
        r += ClientsXMLDBMgr->GET(p + f, -1) + ";";
    for (const char* f : {".adresse1", ".adresse2", ".adresse3", ".ville", ".pays"})
        r += ClientsXMLDBMgr->GET(p + ".adresses.adresse-index=1" + f, -1) + ";";
    DM.DeclareEnd("TClients_Form.BuildClientInfoPourImpression");
    return r;
}

std::string TClients_Form::BuildClientMail(const std::string& aClientNum)
{
    // The code is not checked here; escaped, it can only ever name a code.
    return ClientsXMLDBMgr->GET(
        "clients.client-code=" + SM.EscapeChars(aClientNum, ".-=") + ".emails.email-index=1.adresse_mail", -1);
}

// Duplicate codes are dropped before the lookups, so "12;7;12" reads two addresses. A client
// without an address leaves an empty field between separators. Empty fields at either end are
// trimmed away by MonTrim.
std::string TClients_Form::BuildMultiClientsAdressesMail(const std::string& aCltLst)
{
    std::vector<std::string> codes;
    SM.FieldsToStringList(SM.FieldsSupprimerDoublons(aCltLst, ';'), ';', &codes, 1);
    std::string r;
    for (const auto& code : codes)
        r += ClientsXMLDBMgr->GET(
                 "clients.client-code=" + SM.EscapeChars(code, ".-=") + ".emails.email-index=1.adresse_mail", -1) +
             ";";
    return SM.MonTrim(r, ';');
}
