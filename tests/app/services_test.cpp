// Request services on a small customer file: views, grids and their updates, codes and
// deletion, lists.
#include "form_fixture.h"

#include "common/lstring_manager_unit.h"
#include "store/lxmldbmanager_unit.h"

#include <QProgressBar>

namespace {

class ServicesTest : public FormTest {
protected:
    // Every test in this suite starts on the four-record file clients_small.xml.
    void SetUp() override { Start("clients_small.xml"); }
};

TEST_F(ServicesTest, FullRecordViewWithDefaults)
{
    const std::string r = Ask("INFOCLIENT", "0012");
    EXPECT_EQ("0012;PHARMACIE DU PORT;DR LI;;comptant;2;port@pharma.sn;compta.port@pharma.sn;0;1;facturation;"
              "PHARMACIE DU PORT;DR LI;AVENUE DU PORT;BP 12;;;DAKAR;SENEGAL;+221 33 800 00 00;oui;non;non;non;"
              "chronopost;0",
              r);
    EXPECT_EQ(26, SM.FieldCount(r, ';'));
    EXPECT_EQ("0007;OFFICINE SANS FACTURATION;MME DURAND;;;1;durand@pharma.fr;0;1;livraison;;;;;;;LYON;FRANCE;;"
              "non;non;non;non;chronopost;0",
              Ask("INFOCLIENT", "0007"));
    EXPECT_EQ("0001;PHARMACIE DE LA GARE;DOCTEUR MARTIN;FR00123456789;30jours;0;2;standard;01 40 00 00 01;fax;"
              "+33 1 40 00 00 02 POSTE 1234 BUREAU;1;facturation;PHARMACIE DE LA GARE;DOCTEUR MARTIN;"
              "1 RUE DE LA GARE;;;78100;SAINT-GERMAIN-EN-LAYE;FRANCE;01 40 00 00 01;non;oui;non;oui;ups;1;"
              "LIVRER LE MATIN",
              Ask("INFOCLIENT", "0001"));
    // An unknown but well-formed code still gets a record made of defaults, not an empty answer.
    EXPECT_EQ("9999;;;;;0;0;0;non;non;non;non;chronopost;0", Ask("INFOCLIENT", "9999"));
    // None of these views writes to the trace, not even for the unknown code.
    EXPECT_TRUE(fTrace.Lines().empty());
}

TEST_F(ServicesTest, MalformedCodesWarnOrErrorAndAnswerEmpty)
{
    // These codes have too few digits, a letter, too many digits, no content, or a suffix, and
    // each one is rejected.
    for (const char* bad : {"457", "04a7", "04570", "", "0012.x"}) {
        // The trace is cleared for each code, so the alert check below sees only that code's
        // alert.
        fTrace.Clear();
        EXPECT_EQ("", Ask("INFOCLIENT", bad)) << bad;
        EXPECT_TRUE(fTrace.Has(TMessenger::JoinValues({"TClients_Form.BuildClientInfo - Numéro de client non conforme", bad})));
        // INFOCLIENT only records a warning for a bad code, while the printable view raises an
        // alert.
        EXPECT_TRUE(fTrace.Alerts().empty());
        EXPECT_EQ("", Ask("INFOCLIENTPOURIMPRESSION", bad));
        EXPECT_EQ((std::vector<std::string>{TMessenger::JoinValues(
                      {"TClients_Form.BuildClientInfoPourImpression - mauvais numéro de client", bad})}),
                  fTrace.Alerts());
    }
}

TEST_F(ServicesTest, PrintableViewUsesTheFirstAddressWhateverItsTag)
{
    // The town BIMBO comes from the record's first address, while the grids below give BANGUI for
    // the same customer.
    EXPECT_EQ("30jours;non;GRANDE PHARMACIE INTERNATIONALE DU MARCHE CENTRAL;M. JEAN-BAPTISTE NGUEMA MBOUMBA;;"
              "ROUTE DE BOALI;;;BIMBO;REPUBLIQUE CENTRAFRICAINE;",
              Ask("INFOCLIENTPOURIMPRESSION", "0123"));
    EXPECT_EQ(";peut-etre;OFFICINE SANS FACTURATION;MME DURAND;;;;;LYON;FRANCE;", Ask("INFOCLIENTPOURIMPRESSION", "0007"));
    // An unknown code gives ten separators with every field empty.
    EXPECT_EQ(";;;;;;;;;;", Ask("INFOCLIENTPOURIMPRESSION", "9999"));
}

TEST_F(ServicesTest, MailViews)
{
    EXPECT_EQ("port@pharma.sn", Ask("INFOCLIENTMAIL", "0012"));
    // Customer 0001 has no mail address, so the answer is empty.
    EXPECT_EQ("", Ask("INFOCLIENTMAIL", "0001"));
    // Each address appears once even though 0123 is asked twice, and the order does not follow the
    // request.
    EXPECT_EQ("port@pharma.sn;centrale@pharma.cf", Ask("MULTICLIENTSADDRESSESMAIL", "0123;0012;0123"));
    EXPECT_EQ("durand@pharma.fr", Ask("MULTICLIENTSADDRESSESMAIL", "0001;0007"));
    // Unknown codes and empty fields are skipped and leave no empty entries.
    EXPECT_EQ("port@pharma.sn", Ask("MULTICLIENTSADDRESSESMAIL", "9998;0012;;"));
    // A code that reaches the path unchecked cannot steer it to another record.
    EXPECT_EQ("", Ask("INFOCLIENTMAIL", "0012..client-code=0007"));
    EXPECT_EQ("", Ask("MULTICLIENTSADDRESSESMAIL", "0012..client-code=0007"));
    EXPECT_TRUE(fTrace.Lines().empty());
}

TEST_F(ServicesTest, FullGridReducesAndCutsAndRegistersTheRequester)
{
    const std::string grid = Ask("GRILLECLIENTS", "ignored", "10.0.0.1");
    // Words such as PHARMACIE, DE, LA and DU are removed from names. Names and contacts are cut to
    // 25 characters plus "..", and towns and countries to 15 characters plus "..". For example,
    // SAINT-GERMAIN-EN-LAYE becomes SAINT-GERMAIN-E.. .
    EXPECT_EQ("0001;GARE;MARTIN;SAINT-GERMAIN-E..;FRANCE;"
              "0007;SANS FACTURATION;MME DURAND;;;"
              "0012;PORT;DR LI;DAKAR;SENEGAL;"
              "0123;GRANDE INTERNATIONALE MAR..;M. JEAN-BAPTISTE NGUEMA M..;BANGUI;REPUBLIQUE CENT..",
              grid);
    // The progress bar runs to the number of records, four here.
    EXPECT_EQ(4, fForm->ProgressBar1->maximum());
    EXPECT_EQ(4, fForm->ProgressBar1->value());
    ASSERT_EQ(1, fForm->GrilleClientsUpdates->GetCount());
    EXPECT_EQ("10.0.0.1", fForm->GrilleClientsUpdates->GetItem(0)->ValStr);
}

TEST_F(ServicesTest, UpdateQueuesPerAddress)
{
    // An unseen address gets an empty queue on its first UPDATEGRILLECLIENTS request.
    EXPECT_EQ("", Ask("UPDATEGRILLECLIENTS", "", "10.0.0.2")); // creates its queue
    Ask("GRILLECLIENTS", "", "10.0.0.1");
    fForm->UpdateMinoration("0007", "oui");
    EXPECT_EQ("ok", Ask("DELETECLIENT", "0012", "10.0.0.1"));
    EXPECT_EQ("0007;minoration;oui;0012;del", Ask("UPDATEGRILLECLIENTS", "", "10.0.0.1"));
    EXPECT_EQ("", Ask("UPDATEGRILLECLIENTS", "", "10.0.0.1"));
    EXPECT_EQ("0007;minoration;oui;0012;del", Ask("UPDATEGRILLECLIENTS", "", "10.0.0.2"));
    // A new full grid leaves pending entries in place.
    Ask("DELETECLIENT", "0123");
    Ask("GRILLECLIENTS", "", "10.0.0.2");
    EXPECT_EQ("0123;del", Ask("UPDATEGRILLECLIENTS", "", "10.0.0.2"));
    // Changes made before an address first asks are never queued for it.
    EXPECT_EQ("", Ask("UPDATEGRILLECLIENTS", "", "10.0.0.3"));
}

TEST_F(ServicesTest, DeleteClient)
{
    Ask("UPDATEGRILLECLIENTS", "", "10.0.0.1");
    EXPECT_EQ("ok", Ask("DELETECLIENT", "0012"));
    EXPECT_EQ("0001;0007;0123", Ask("LISTECLIENTS", ""));
    // The deletion is queued whether or not a record existed.
    EXPECT_EQ("ok", Ask("DELETECLIENT", "4444")); // no such record: still "ok" and queued
    // A malformed code is refused with an alert, and nothing is queued for it.
    EXPECT_EQ("", Ask("DELETECLIENT", "457"));
    EXPECT_EQ((std::vector<std::string>{"TClients_Form.DeleteClient : mauvais code client :  457"}), fTrace.Alerts());
    EXPECT_EQ("0012;del;4444;del", Ask("UPDATEGRILLECLIENTS", "", "10.0.0.1"));
}

TEST_F(ServicesTest, NewCodesReservationsAndCancellation)
{
    // The first code is one above the highest existing code, 0123.
    EXPECT_EQ("0124", Ask("NEWCLIENTCODE", ""));
    EXPECT_EQ("0125", Ask("NEWCLIENTCODE", "")); // 0124 is handed out already
    EXPECT_EQ("", Ask("CANCELRESERVATION", "0124"));
    EXPECT_EQ("", Ask("CANCELRESERVATION", "0999")); // never handed out: nothing changes
    // Cancelling 0124 frees it, so only 0125 stays reserved.
    EXPECT_EQ((std::vector<std::string>{"0125"}), fForm->fCodesClientReserves);
    EXPECT_EQ("0124", Ask("NEWCLIENTCODE", ""));
    // Once the record of a handed-out code is written, the next code follows it.
    fForm->ClientsXMLDBMgr->PUT("clients.client-code=0200.code=0200");
    // The highest code is now 0200, so the next code is 0201 and the reserved codes below it play
    // no part.
    EXPECT_EQ("0201", Ask("NEWCLIENTCODE", ""));
}

TEST_F(ServicesTest, ListsAndFollowUpGrids)
{
    EXPECT_EQ("0001;0007;0012;0123", Ask("LISTECLIENTS", ""));
    EXPECT_EQ("0001;0123", Ask("MINORATIONLIST", ""));
    // Countries are cut to 15 characters plus "..", as in the full grid.
    EXPECT_EQ("0001;FRANCE;0007;;0012;SENEGAL;0123;REPUBLIQUE CENT..", Ask("GRILLECLIENTSPAYS", "", "10.0.0.9"));
    const std::string followUp = Ask("GRILLECLIENTSPOURSUIVIPAIEMENTS", "");
    // This grid keeps full names, cut at 45 characters plus "..", while phones are cut at 25 and
    // towns at 15.
    EXPECT_EQ("0001;PHARMACIE DE LA GARE;DOCTEUR MARTIN;SAINT-GERMAIN-E..;FRANCE;01 40 00 00 01;"
              "+33 1 40 00 00 02 POSTE 1..;;"
              "0007;OFFICINE SANS FACTURATION;MME DURAND;;;;;durand@pharma.fr;"
              "0012;PHARMACIE DU PORT;DR LI;DAKAR;SENEGAL;;;port@pharma.sn;"
              "0123;GRANDE PHARMACIE INTERNATIONALE DU MARCHE CEN..;M. JEAN-BAPTISTE NGUEMA MBOUMBA;BANGUI;"
              "REPUBLIQUE CENT..;+236 21 61 00 00;;centrale@pharma.cf",
              followUp);
    // Eight fields for each of the four customers gives 32 fields.
    EXPECT_EQ(32, SM.FieldCount(followUp, ';'));
    EXPECT_EQ(0, fForm->GrilleClientsUpdates->GetCount()); // these grids use no queue
}

// This suite starts nothing in SetUp, so each test passes its own customer XML.
class EmptyFileTest : public FormTest {};

TEST_F(EmptyFileTest, EveryListIsEmptyAndTheFirstCodeIs0001)
{
    Start("<quorvel><clients/></quorvel>");
    for (const char* id : {"GRILLECLIENTS", "GRILLECLIENTSPOURSUIVIPAIEMENTS", "GRILLECLIENTSPAYS", "LISTECLIENTS",
                           "MINORATIONLIST"})
        EXPECT_EQ("", Ask(id, "")) << id;
    // Even on an empty file, GRILLECLIENTS registers the requester; none of the other lists does.
    EXPECT_EQ(1, fForm->GrilleClientsUpdates->GetCount());
    EXPECT_EQ("0001", Ask("NEWCLIENTCODE", ""));
}

TEST_F(EmptyFileTest, CodesAfter0999And9999)
{
    Start("<quorvel><clients><client code=\"0999\"><code>0999</code></client>"
          "<client code=\"x1\"><code>x1</code></client></clients></quorvel>");
    // 0999 + 1 gives 1000, and the non-numeric code x1 does not count.
    EXPECT_EQ("1000", Ask("NEWCLIENTCODE", ""));
    fForm->ClientsXMLDBMgr->PUT("clients.client-code=9999.code=9999");
    // After 9999 the next code is the five-digit 10000, which IsAClientNumber rejects even though
    // it is handed out.
    EXPECT_EQ("10000", Ask("NEWCLIENTCODE", ""));
    EXPECT_FALSE(SM.IsAClientNumber("10000"));
}

} // namespace
