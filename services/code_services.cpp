// Client codes and deletion: new codes handed out, reservations cancelled, records
// deleted with a grid update for every program.
#include "app/Quorvel_Server_unit.h"

#include "common/lstring_manager_unit.h"
#include "common/ltrace_unit.h"
#include "store/lxmldbmanager_unit.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {
// A code of at least four digits, zero-padded.
std::string CodeText(int64_t n)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld", static_cast<long long>(n));
    return buf;
}
} // namespace

std::string TClients_Form::CreateNewClientCode()
{
    const std::string codes = ClientsXMLDBMgr->GET("clients.client.code", -1);
    std::vector<std::string> list;
    SM.FieldsToStringList(codes, ';', &list, 1);
    int64_t max = 0;
    for (const auto& code : list) {
        // A stored code that is not a plain decimal number cannot be the highest one.
        int64_t v = 0;
        const auto r = std::from_chars(code.data(), code.data() + code.size(), v);
        if (!code.empty() && r.ec == std::errc() && r.ptr == code.data() + code.size() && v > max)
            max = v;
    }
    // Codes handed out and not cancelled are stepped over, so that two programs creating
    // customers at once never receive the same code.
    int64_t n = max + 1;
    while (std::find(fCodesClientReserves.begin(), fCodesClientReserves.end(), CodeText(n)) !=
           fCodesClientReserves.end())
        ++n;
    const std::string code = CodeText(n);
    fCodesClientReserves.push_back(code);
    return code;
}

void TClients_Form::CancelClientCodeReservation(const std::string& aClientCode)
{
    const auto it = std::find(fCodesClientReserves.begin(), fCodesClientReserves.end(), aClientCode);
    if (it != fCodesClientReserves.end())
        fCodesClientReserves.erase(it);
}

std::string TClients_Form::DeleteClient(const std::string& aClientCode)
{
    if (!SM.IsAClientNumber(aClientCode)) {
        M.Error("TClients_Form.DeleteClient : mauvais code client : ", aClientCode);
        return "";
    }
    ClientsXMLDBMgr->DELETE("clients.client-code=" + SM.EscapeChars(aClientCode, ".-="));
    QueueForEveryGrid(aClientCode + ";del");
    return "ok";
}
