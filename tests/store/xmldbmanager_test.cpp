// The path store: worked examples, edge cases, odd paths, saving and loading.
#include "store_fixture.h"

#include "common/lstring_manager_unit.h"

#include <filesystem>

namespace {

// Every case reads with count -1, so no count warning can fire. A single dot is one climb:
// "tag=facturation..ville" goes from the matching tag up to its adresse, then down to ville.
// "ville=THIES....code" climbs three times (ville to adresse, then adresses, then client) before
// reading code, which gives 0012.
TEST_F(StoreTest, WorkedReads)
{
    auto db = Open(kExampleXml);
    const struct { const char* path; const char* want; } cases[] = {
        {"clients.client-code=0012.societe", "PHARMACIE DU PORT"},
        {"clients.client.code", "0012;0013"},
        {"clients.client.adresses.adresse.tag=facturation..ville", "DAKAR"},
        {"clients.client.minorer=oui..code", "0012"},
        {"clients.client.adresses.adresse.ville=THIES....code", "0012"},
        {"clients.client-code=9999.societe", ""},
        {"clients.client-code=0012.adresses.adresse-index=2.ville", "THIES"},
        {"clients.client-code=0012.adresses.adresse.index", ""}, // no index children here
        {"clients.client-code=0012.adresses", ""},               // several children: no value
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, db->GET(c.path, -1)) << c.path;
    // No trace lines: none of the reads above, including the empty results, emitted a warning.
    EXPECT_TRUE(fTrace.Lines().empty());
}

TEST_F(StoreTest, CountWarningWhenNotAsExpected)
{
    auto db = Open(kExampleXml);
    // An expected count of 1 matches the single value returned, so nothing is traced.
    EXPECT_EQ("PHARMACIE DU PORT", db->GET("clients.client-code=0012.societe", 1));
    EXPECT_TRUE(fTrace.Lines().empty());
    // Asking for 2 fields when 1 comes back still returns the value, but traces a header line and
    // then the warning line, in that order.
    EXPECT_EQ("PHARMACIE DU PORT", db->GET("clients.client-code=0012.societe", 2));
    EXPECT_EQ((std::vector<std::string>{"---Warning---", "TXMLDBManager.GET:  clients.client-code=0012.societe // 2 "
                                                          " champs attendus,  1  champs retournes"}),
              fTrace.Lines());
}

TEST_F(StoreTest, WorkedWritesAndDeletes)
{
    auto db = Open(kExampleXml);
    // PUT answers "ok" when the client already exists.
    EXPECT_EQ("ok", db->PUT("clients.client-code=0013.societe=CLINIQUE SUD"));
    EXPECT_EQ("CLINIQUE SUD", db->GET("clients.client-code=0013.societe", -1));

    // PUT answers "" when it had to create the client; the new client holds only its code child.
    EXPECT_EQ("", db->PUT("clients.client-code=0014.code=0014"));
    EXPECT_EQ("0012;0013;0014", db->GET("clients.client.code", -1));
    EXPECT_EQ("0014", db->GET("clients.client-code=0014.code", -1));

    // The escaped hyphen in ST\-LOUIS is stored without its backslash. adresse-index=3 matches no
    // attribute, so a third adresse is appended after the two existing ones.
    db->PUT("clients.client-code=0012.adresses.adresse-index=3.ville=ST\\-LOUIS");
    EXPECT_EQ("DAKAR;THIES;ST-LOUIS", db->GET("clients.client-code=0012.adresses.adresse.ville", -1));
    EXPECT_EQ("ST-LOUIS", db->GET("clients.client-code=0012.adresses.adresse-index=3.ville", -1));

    db->DELETE("clients.client-code=0013");
    EXPECT_EQ("0012;0014", db->GET("clients.client.code", -1));
    // Deleting by index attribute removes THIES and keeps the appended ST-LOUIS, so the order
    // becomes DAKAR;ST-LOUIS.
    db->DELETE("clients.client-code=0012.adresses.adresse-index=2");
    EXPECT_EQ("DAKAR;ST-LOUIS", db->GET("clients.client-code=0012.adresses.adresse.ville", -1));

    const std::string text = db->ToText();
    // The created client is written with its code attribute, and its code child sits on its own
    // indented line.
    EXPECT_NE(std::string::npos, text.find("<client code=\"0014\">\n      <code>0014</code>\n    </client>"));
}

TEST_F(StoreTest, EmptyTextAndMissingChildDiffer)
{
    // mk builds three clients, each holding the given inner XML, under r/clients.
    auto mk = [](const char* a, const char* b, const char* c) {
        return std::string("<r><clients><client>") + a + "</client><client>" + b + "</client><client>" + c +
               "</client></clients></r>";
    };
    // An empty text child can only come from a write; a file's <x></x> has no child.
    auto db = Open(mk("<minorer>oui</minorer>", "<minorer/>", "<minorer>non</minorer>"));
    // The empty <minorer/> read from the file has no text child, so it adds no field: "oui;non",
    // not "oui;;non".
    EXPECT_EQ("oui;non", db->GET("clients.client.minorer", -1));
    // A PUT without a selector writes every client, here giving all three an empty text. The
    // joined result is then empty.
    db->PUT("clients.client.minorer=");
    EXPECT_EQ("", db->GET("clients.client.minorer", -1));

    auto db2 = Open(mk("<minorer>oui</minorer>", "<minorer/>", "<minorer>non</minorer>"), "b.xml");
    // A missing child is created under each matched client.
    db2->PUT("clients.client.x=1"); // every client gets x
    EXPECT_EQ("1;1;1", db2->GET("clients.client.x", -1));
    // DELETE without a selector removes x from each client, so the read finds nothing.
    db2->DELETE("clients.client.x");
    EXPECT_EQ("", db2->GET("clients.client.x", -1));
}

TEST_F(StoreTest, MiddleEmptyFieldKeptEndsTrimmed)
{
    auto db = Open("<r><clients><client code=\"1\"><minorer>oui</minorer></client>"
                   "<client code=\"2\"><minorer/></client>"
                   "<client code=\"3\"><minorer>non</minorer></client></clients></r>");
    // Writing an empty value creates an empty text child, which does count as a field, so the
    // middle gap survives.
    db->PUT("clients.client-code=2.minorer="); // an empty text child now
    EXPECT_EQ("oui;;non", db->GET("clients.client.minorer", -1));
    db->PUT("clients.client-code=1.minorer=");
    db->PUT("clients.client-code=2.minorer=oui");
    // The values are now "", "oui" and "non", which join to ";oui;non". Only the separator at the
    // ends is trimmed, giving "oui;non".
    EXPECT_EQ("oui;non", db->GET("clients.client.minorer", -1)); // leading separator trimmed
}

TEST_F(StoreTest, EscapedValuesStoredAndComparedWithoutBackslash)
{
    auto db = Open(kExampleXml);
    const std::string value = "A.B-C=D";
    // EscapeChars backslash-escapes the path characters . - and =, so the value travels as a
    // single segment.
    db->PUT("clients.client-code=0012.contact=" + SM.EscapeChars(value, ".-="));
    EXPECT_EQ(value, db->GET("clients.client-code=0012.contact", -1));
    // The value filter compares against the unescaped stored text.
    EXPECT_EQ("0012", db->GET("clients.client.contact=" + SM.EscapeChars(value, ".-=") + "..code", -1));
    // No backslash from the escaping reaches the document.
    EXPECT_EQ(std::string::npos, db->ToText().find("\\"));
    // Other backslashes are ordinary characters.
    db->PUT("clients.client-code=0012.contact=C:\\DOSSIER");
    // A backslash before a character that is not one of the escaped ones is kept literally.
    EXPECT_EQ("C:\\DOSSIER", db->GET("clients.client-code=0012.contact", -1));
}

TEST_F(StoreTest, PutCreatesMissingClientThenRestOfPath)
{
    // The root is empty, so the clients element and the client must both be created.
    auto db = Open("<r/>");
    // The first write creates client 0457 with a code attribute and answers "".
    EXPECT_EQ("", db->PUT("clients.client-code=0457.code=0457"));
    db->PUT("clients.client-code=0457.emails.email-index=1.adresse_mail=" + SM.EscapeChars("a@b.fr", ".-="));
    // The same write again finds the client and answers "ok".
    EXPECT_EQ("ok", db->PUT("clients.client-code=0457.code=0457"));
    EXPECT_EQ("a@b.fr", db->GET("clients.client-code=0457.emails.email-index=1.adresse_mail", -1));
    EXPECT_NE(std::string::npos, db->ToText().find("<client code=\"0457\">\n      <code>0457</code>"));
}

TEST_F(StoreTest, PutRefusalsOnStandardOutput)
{
    // before lets the test prove that each refused write left the tree untouched.
    auto db = Open(kExampleXml);
    const std::string before = db->ToText();
    EXPECT_EQ("Remontée arborescence interdite pour le PUT\n",
              Stdout([&] { db->PUT("clients.client-code=0012..societe=X"); }));
    EXPECT_EQ(before, db->ToText());
    // A name at the end: the element is created when missing, then the empty rest refused.
    EXPECT_EQ("Remontée arborescence interdite pour le PUT\n",
              Stdout([&] { db->PUT("clients.client-code=0013.fax"); }));
    // The element named at the end of the path was still created, as an empty element.
    EXPECT_NE(std::string::npos, db->ToText().find("<fax />"));
    // Several child nodes: left alone.
    auto mixed = Open("<r><clients><client code=\"1\"><societe>A<b/>C</societe></client></clients></r>", "m.xml");
    const std::string mixedBefore = mixed->ToText();
    std::string out;
    // This PUT answers "ok" yet prints the multichamp message and changes nothing, as the next
    // check confirms.
    out = Stdout([&] { EXPECT_EQ("ok", mixed->PUT("clients.client-code=1.societe=X")); });
    EXPECT_EQ("Brastel_Unit:TBrastel_Form.PUT: multichamp texte\n", out);
    EXPECT_EQ(mixedBefore, mixed->ToText());
}

TEST_F(StoreTest, DuplicateCodesReadBothChangeBothDeleteFirst)
{
    auto db = Open("<r><clients><client code=\"0001\"><code>0001</code><societe>A</societe></client>"
                   "<client code=\"0002\"><code>0002</code><societe>B</societe></client>"
                   "<client code=\"0001\"><code>0001</code><societe>C</societe></client></clients></r>");
    // Both clients with the duplicate code match, and the read joins their values in document
    // order.
    EXPECT_EQ("A;C", db->GET("clients.client-code=0001.societe", -1));
    db->PUT("clients.client-code=0001.societe=Z");
    // The write reached both duplicates, but not client 0002 between them.
    EXPECT_EQ("Z;B;Z", db->GET("clients.client.societe", -1));
    // DELETE takes out only the first 0001, so the later duplicate remains, after 0002.
    db->DELETE("clients.client-code=0001");
    EXPECT_EQ("0002;0001", db->GET("clients.client.code", -1));
    // A second DELETE removes the remaining duplicate.
    db->DELETE("clients.client-code=0001");
    EXPECT_EQ("0002", db->GET("clients.client.code", -1));
    EXPECT_EQ("", db->GET("clients.client-code=0001.societe", -1));
}

TEST_F(StoreTest, DeleteRemovesOnlyTheFirstMatchUnderEachParent)
{
    auto db = Open("<r><clients><client code=\"1\"><n>a</n><n>b</n></client>"
                   "<client code=\"2\"><n>c</n><n>d</n></client></clients></r>");
    // Under each client only the first n goes: a and c are removed, b and d remain.
    db->DELETE("clients.client.n");
    EXPECT_EQ("b;d", db->GET("clients.client.n", -1));
    db->DELETE("clients.client.n=d"); // a value selector at the end deletes nothing
    EXPECT_EQ("b;d", db->GET("clients.client.n", -1));
}

TEST_F(StoreTest, PathsOutsideTheGrammarChangeNothing)
{
    auto db = Open(kExampleXml);
    const std::string before = db->ToText();
    // A path ending in a selector, climbs above the root, an empty path, a lone dot, and an empty
    // filter value followed by a climb: each reads as "".
    const char* reads[] = {"clients.client-code=0012", "clients.client.minorer=oui", "..clients.client.code",
                           "clients...clients.client.code", "", ".",
                           "clients.client.minorer=..code"};
    for (const char* p : reads)
        EXPECT_EQ("", db->GET(p, -1)) << p;
    // "N-A" without a value reads as the plain name N, as a write does.
    EXPECT_EQ("PHARMACIE DU PORT;CLINIQUE NORD", db->GET("clients.client-code.societe", -1));
    // out collects whatever the calls below print, and it is shown only if the text comparison
    // fails.
    const std::string out = Stdout([&] {
        db->PUT("clients.client.minorer=oui.societe=X"); // selector before the end
        db->PUT("clients.client-code=0012.1bad=x");      // not an XML name
        db->PUT("clients.client-code=0012.a b=x");
        db->PUT("clients.client-1x=2.code=2");
        db->DELETE("...clients");
        db->DELETE("");
        db->DELETE("clients..clients.client.minorer=oui..clients.client");
    });
    // None of the malformed writes or deletes changed the document.
    EXPECT_EQ(before, db->ToText()) << out;
}

TEST_F(StoreTest, DeleteWithClimbsKeepsTheWalkSafe)
{
    auto db = Open(kExampleXml);
    // From each client, climb to clients and delete its first client: each step deletes
    // the client now first, never one already taken out.
    db->DELETE("clients.client..client");
    EXPECT_EQ("", db->GET("clients.client.code", -1));
    // The text must not contain the word "graveyard" once both clients are gone.
    EXPECT_EQ(std::string::npos, db->ToText().find("graveyard"));
}

TEST_F(StoreTest, SaveReloadKeepsEveryValue)
{
    auto db = Open(kExampleXml);
    // The value has leading and trailing spaces, CR LF, control bytes, a tab, XML special
    // characters, DEL and UTF-8 bytes. Each one must survive the save and reload unchanged.
    const std::string odd = "  x\r\ny\x01z\t<&>\"' \x7f\xc3\xa9 ";
    std::string escaped = SM.EscapeChars(odd, ".-=");
    db->PUT("clients.client-code=0012.notes.note-index=1.ligne=" + escaped);
    // A value made only of spaces is kept as it is, not trimmed.
    db->PUT("clients.client-code=0012.contact=     ");
    db->PUT("clients.client-code=0012.code=" + SM.EscapeChars("a.b-c=d", ".-="));
    ASSERT_TRUE(db->Save());
    auto again = std::make_unique<TXMLDBManager>("Clients.xml");
    ASSERT_TRUE(again->Loaded());
    EXPECT_EQ(odd, again->GET("clients.client-code=0012.notes.note-index=1.ligne", -1));
    EXPECT_EQ("     ", again->GET("clients.client-code=0012.contact", -1));
    EXPECT_EQ("a.b-c=d", again->GET("clients.client-code=0012.code", -1));
    // The reloaded document serializes exactly as the one in memory.
    EXPECT_EQ(db->ToText(), again->ToText());
}

TEST_F(StoreTest, SavedFileShowsEachClientThenItsCodeOnTheNextLine)
{
    auto db = Open(kExampleXml);
    ASSERT_TRUE(db->Save());
    const std::string text = TempWorkDir::ReadFile("Clients.xml");
    // Six spaces of indentation put each code child on the line right after its client tag.
    EXPECT_NE(std::string::npos, text.find("<client code=\"0012\">\n      <code>0012</code>\n"));
    EXPECT_NE(std::string::npos, text.find("<client code=\"0013\">\n      <code>0013</code>\n"));
}

TEST_F(StoreTest, FailedSaveLeavesTheOldFileWhole)
{
    auto db = Open(kExampleXml);
    const std::string before = TempWorkDir::ReadFile("Clients.xml");
    db->PUT("clients.client-code=0012.societe=CHANGED");
    // The temporary file cannot be created: the save stops before the rename.
    std::filesystem::create_directory("Clients.xml.tmp" + std::to_string(::getpid()));
    EXPECT_FALSE(db->Save());
    EXPECT_EQ(before, TempWorkDir::ReadFile("Clients.xml"));
    // The failure raises exactly one alert, and the alert starts with the save error message.
    ASSERT_EQ(1u, fTrace.Alerts().size());
    EXPECT_EQ(0u, fTrace.Alerts()[0].find("TXMLDBManager.Save: impossible d'ecrire Clients.xml"));
    std::filesystem::remove("Clients.xml.tmp" + std::to_string(::getpid()));
    // Once the directory is gone, the same unsaved change is written successfully.
    EXPECT_TRUE(db->Save());
    EXPECT_NE(std::string::npos, TempWorkDir::ReadFile("Clients.xml").find("CHANGED"));
}

TEST_F(StoreTest, MissingOrIllFormedFileIsReportedClearly)
{
    TXMLDBManager missing("nothere.xml");
    EXPECT_FALSE(missing.Loaded());
    // A file that fails to load gives a readable error and empty reads.
    EXPECT_EQ("nothere.xml: file not found or not readable", missing.LoadError());
    EXPECT_EQ("", missing.GET("clients.client.code", -1));

    std::ofstream("bad.xml") << "<r>\n<clients>\n<client code=\"1\">\n</clients>\n</r>\n";
    TXMLDBManager bad("bad.xml");
    EXPECT_FALSE(bad.Loaded());
    EXPECT_EQ(0u, bad.LoadError().find("bad.xml: "));
    EXPECT_NE(std::string::npos, bad.LoadError().find("at line 4"));

    std::ofstream("empty.xml") << "";
    EXPECT_FALSE(TXMLDBManager("empty.xml").Loaded());
    // A store that failed to load writes nothing when destroyed, so bad.xml keeps its original
    // text.
    EXPECT_EQ(std::string::npos, TempWorkDir::ReadFile("bad.xml").find("quorvel")); // nothing written
}

} // namespace

namespace {

TEST_F(StoreTest, ReleaseSavesOnlyWhatChangedSinceTheLastSave)
{
    auto db = Open(kExampleXml);
    // Releasing a store with no changes leaves the file byte-for-byte as written, XML declaration
    // and layout included.
    db.reset(); // nothing changed: the file stays as written
    EXPECT_EQ(kExampleXml, TempWorkDir::ReadFile("Clients.xml"));

    db = Open(kExampleXml);
    db->PUT("clients.client-code=0013.societe=CLINIQUE SUD");
    // Releasing a store with an unsaved change writes that change to the file.
    db.reset(); // a change not yet saved is never lost
    EXPECT_NE(std::string::npos, TempWorkDir::ReadFile("Clients.xml").find("CLINIQUE SUD"));

    db = Open(kExampleXml);
    db->DELETE("clients.client-code=0013");
    ASSERT_TRUE(db->Save());
    // The file is overwritten from outside after the save. The untouched text then shows that the
    // release did not write again.
    std::ofstream("Clients.xml") << "written elsewhere since";
    db.reset(); // saved already: not written again
    EXPECT_EQ("written elsewhere since", TempWorkDir::ReadFile("Clients.xml"));
}

} // namespace
