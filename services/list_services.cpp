// Follow-up, country and discount lists over all customers.
#include "app/Quorvel_Server_unit.h"

#include "common/ldebug_unit.h"
#include "common/lstring_manager_unit.h"
#include "store/lxmldbmanager_unit.h"

// Each client row holds the code, then the company, contact, billing city and billing country, and
// the first two telephone numbers, each cut to its own width. The first e-mail comes last and is
// not cut.
std::string TClients_Form::GrilleclientsPourSuiviPaiements(const std::string& theSrcIP)
{
    (void)theSrcIP;
    DM.DeclareBegin("TClients_Form.GrilleclientsPourSuiviPaiements");
    const std::string r = RowsOfEveryClient([this](const std::string& code) {
        const std::string p = "clients.client-code=" + code;
        auto cut = [&](const char* rest, int32_t width) {
            return SM.TruncateString(ClientsXMLDBMgr->GET(p + rest, -1), width, "..");
        };
        return code + ";" + cut(".societe", CONST_MAX_SOCIETE_NAME_SIZE_FOR_COMPTA_REPORTS) + ";" +
               cut(".contact", CONST_MAX_CONTACT_NAME_SIZE_FOR_COMPTA_REPORTS) + ";" +
               cut(".adresses.adresse.tag=facturation..ville", CONST_MAX_VILLE_NAME_SIZE) + ";" +
               cut(".adresses.adresse.tag=facturation..pays", CONST_MAX_PAYS_NAME_SIZE) + ";" +
               cut(".telephones.telephone-index=1.numero", CONST_MAX_TELEPHONE_NUMERO_SIZE) + ";" +
               cut(".telephones.telephone-index=2.numero", CONST_MAX_TELEPHONE_NUMERO_SIZE) + ";" +
               ClientsXMLDBMgr->GET(p + ".emails.email-index=1.adresse_mail", -1);
    });
    DM.DeclareEnd("TClients_Form.GrilleclientsPourSuiviPaiements");
    return r;
}

// Each row holds the code and the billing country, cut to CONST_MAX_PAYS_NAME_SIZE.
std::string TClients_Form::GrilleclientsPays(const std::string& theSrcIP)
{
    (void)theSrcIP;
    DM.DeclareBegin("TClients_Form.GrilleclientsPays");
    const std::string r = RowsOfEveryClient([this](const std::string& code) {
        return code + ";" +
               SM.TruncateString(
                   ClientsXMLDBMgr->GET("clients.client-code=" + code + ".adresses.adresse.tag=facturation..pays", -1),
                   CONST_MAX_PAYS_NAME_SIZE, "..");
    });
    DM.DeclareEnd("TClients_Form.GrilleclientsPays");
    return r;
}

// Every client's code, ';'-joined in document order.
std::string TClients_Form::BuildListeClients() { return ClientsXMLDBMgr->GET("clients.client.code", -1); }

std::string TClients_Form::BuildMinorationList()
{
    // Codes of the clients whose minorer text is exactly "oui". The double dot climbs from minorer
    // back to the client to read its code.
    return ClientsXMLDBMgr->GET("clients.client.minorer=oui..code", -1);
}
