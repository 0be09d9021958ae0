// Follow-up, country and discount lists over all customers.
#include "app/Quorvel_Server_unit.h"

#include "common/ldebug_unit.h"
#include "common/lstring_manager_unit.h"
#include "store/lxmldbmanager_unit.h"

#include <QProgressBar>

std::string TClients_Form::GrilleclientsPourSuiviPaiements(const std::string& theSrcIP)
{
    (void)theSrcIP;
    DM.DeclareBegin("TClients_Form.GrilleclientsPourSuiviPaiements");
    std::vector<std::string> codes;
    SM.FieldsToStringList(ClientsXMLDBMgr->GET("clients.client.code", -1), ';', &codes, 1);
    ProgressBar1->setMaximum(static_cast<int>(codes.size()));
    std::string r;
    int32_t i = 0;
    for (const auto& code : codes) {
        ShowProgress(++i);
        const std::string p = "clients.client-code=" + code;
        auto get = [&](const char* rest) { return ClientsXMLDBMgr->GET(p + rest, -1); };
        r += code + ";";
        r += SM.TruncateString(get(".societe"), CONST_MAX_SOCIETE_NAME_SIZE_FOR_COMPTA_REPORTS, "..") + ";";
        r += SM.TruncateString(get(".contact"), CONST_MAX_CONTACT_NAME_SIZE_FOR_COMPTA_REPORTS, "..") + ";";
        r += SM.TruncateString(get(".adresses.adresse.tag=facturation..ville"), CONST_MAX_VILLE_NAME_SIZE, "..") + ";";
        r += SM.TruncateString(get(".adresses.adresse.tag=facturation..pays"), CONST_MAX_PAYS_NAME_SIZE, "..") + ";";
        r += SM.TruncateString(get(".telephones.telephone-index=1.numero"), CONST_MAX_TELEPHONE_NUMERO_SIZE, "..") + ";";
        r += SM.TruncateString(get(".telephones.telephone-index=2.numero"), CONST_MAX_TELEPHONE_NUMERO_SIZE, "..") + ";";
        r += get(".emails.email-index=1.adresse_mail") + ";";
    }
    r = SM.RemoveCharsFromEnd(r, 1);
    DM.DeclareEnd("TClients_Form.GrilleclientsPourSuiviPaiements");
    return r;
}

std::string TClients_Form::GrilleclientsPays(const std::string& theSrcIP)
{
    (void)theSrcIP;
    DM.DeclareBegin("TClients_Form.GrilleclientsPays");
    std::vector<std::string> codes;
    SM.FieldsToStringList(ClientsXMLDBMgr->GET("clients.client.code", -1), ';', &codes, 1);
    ProgressBar1->setMaximum(static_cast<int>(codes.size()));
    std::string r;
    int32_t i = 0;
    for (const auto& code : codes) {
        ShowProgress(++i);
        r += code + ";" +
             SM.TruncateString(
                 ClientsXMLDBMgr->GET("clients.client-code=" + code + ".adresses.adresse.tag=facturation..pays", -1),
                 CONST_MAX_PAYS_NAME_SIZE, "..") +
             ";";
    }
    r = SM.RemoveCharsFromEnd(r, 1);
    DM.DeclareEnd("TClients_Form.GrilleclientsPays");
    return r;
}

std::string TClients_Form::BuildListeClients() { return ClientsXMLDBMgr->GET("clients.client.code", -1); }

std::string TClients_Form::BuildMinorationList()
{
    return ClientsXMLDBMgr->GET("clients.client.minorer=oui..code", -1);
}
