// Deterministic generator of realistic customer files.
#include "bench/customer_file_generator.h"

#include <pugixml.hpp>

#include <cstdio>
#include <sstream>
#include <vector>

namespace {
// A small deterministic generator (the standard distributions differ between libraries).
class Rng {
public:
    // Mixes the seed into the starting state with a multiply and an add, so nearby seeds such as 1
    // and 2 start far apart.
    explicit Rng(uint32_t seed) : fState(seed * 2654435761u + 1) {}
    // One xorshift step: three shift-and-xor mixes of the 32-bit state, which is also the value
    // returned. Each call advances the state, so the order of calls fixes every later value.
    uint32_t Next()
    {
        fState ^= fState << 13;
        fState ^= fState >> 17;
        fState ^= fState << 5;
        return fState;
    }
    // Requires n > 0. Takes the next value modulo n, giving 0 to n-1; for example, Below(13)
    // yields 0 to 12.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    // Chance(60) holds when the draw from 0 to 99 is 0 to 59.
    bool Chance(int percent) { return Below(100) < percent; }
    // The array size N comes from the type, so any fixed array of names can be passed without a
    // separate length.
    template <typename T, size_t N> const T& Pick(const T (&a)[N]) { return a[Below(static_cast<int>(N))]; }

private:
    uint32_t fState;
};

// A country's upper-case name, the dialling prefix used for its non-French phone numbers, and the
// towns a record in it can get.
struct Country {
    const char* name;
    const char* dial;
    std::vector<const char*> towns;
};

// Built once on first call and shared. GenerateCustomerFile relies on FRANCE being entry 0 with
// the 13 other countries after it.
const std::vector<Country>& Countries()
{
    static const std::vector<Country> c = {
        {"FRANCE", "+33", {"PARIS", "LYON", "MARSEILLE", "TOULOUSE", "BORDEAUX", "LILLE", "NANTES",
                           "STRASBOURG", "MONTPELLIER", "RENNES", "AIX-EN-PROVENCE", "SAINT-ETIENNE"}},
        {"SENEGAL", "+221", {"DAKAR", "THIES", "SAINT-LOUIS", "KAOLACK", "ZIGUINCHOR", "TOUBA"}},
        {"COTE D'IVOIRE", "+225", {"ABIDJAN", "BOUAKE", "YAMOUSSOUKRO", "DALOA", "SAN-PEDRO"}},
        {"CAMEROUN", "+237", {"DOUALA", "YAOUNDE", "GAROUA", "BAFOUSSAM", "BAMENDA"}},
        {"MALI", "+223", {"BAMAKO", "SIKASSO", "MOPTI", "KAYES", "SEGOU"}},
        {"BURKINA FASO", "+226", {"OUAGADOUGOU", "BOBO-DIOULASSO", "KOUDOUGOU"}},
        {"GABON", "+241", {"LIBREVILLE", "PORT-GENTIL", "FRANCEVILLE"}},
        {"CONGO", "+242", {"BRAZZAVILLE", "POINTE-NOIRE", "DOLISIE"}},
        {"BENIN", "+229", {"COTONOU", "PORTO-NOVO", "PARAKOU"}},
        {"TOGO", "+228", {"LOME", "SOKODE", "KARA"}},
        {"NIGER", "+227", {"NIAMEY", "ZINDER", "MARADI"}},
        {"MADAGASCAR", "+261", {"ANTANANARIVO", "TOAMASINA", "MAHAJANGA"}},
        {"GUINEE", "+224", {"CONAKRY", "KANKAN", "LABE"}},
        {"REPUBLIQUE CENTRAFRICAINE", "+236", {"BANGUI", "BERBERATI"}},
    };
    return c;
}

const char* const kNames[] = {"DE LA GARE", "DU CENTRE", "DES ALPES", "DU PORT", "DE L'EGLISE",
                              "CENTRALE", "DU MARCHE", "DE LA PAIX", "SAINT-MICHEL", "DU PLATEAU",
                              "DE L'ESPOIR", "NOTRE-DAME", "DU LAC", "DES ECOLES", "DE LA MAIRIE",
                              "DU BOULEVARD", "DE LA CORNICHE", "LES PALMIERS", "DU STADE", "LA CONFIANCE"};
const char* const kFirst[] = {"JEAN", "MARIE", "AMINATA", "MOUSSA", "FATOU", "PIERRE", "AWA", "IBRAHIMA",
                              "SOPHIE", "KOFFI", "ADJOA", "PAUL", "CHANTAL", "OUSMANE", "CLAIRE", "YAO"};
const char* const kLast[] = {"DURAND", "DIALLO", "NDIAYE", "MARTIN", "TRAORE", "KOUASSI", "BERNARD", "SOW",
                             "KONE", "PETIT", "FALL", "MENSAH", "ROBERT", "CISSE", "LEROY", "OUEDRAOGO"};
const char* const kStreets[] = {"RUE DE LA REPUBLIQUE", "AVENUE DE LA LIBERATION", "BOULEVARD DU CENTRE",
                                "RUE DU MARCHE", "AVENUE BOURGUIBA", "RUE CARNOT", "PLACE DE L'INDEPENDANCE",
                                "ROUTE DE RUFISQUE", "RUE PASTEUR", "AVENUE GENERAL DE GAULLE"};
const char* const kNotes[] = {"LIVRER LE MATIN", "FERME LE LUNDI", "APPELER AVANT LIVRAISON",
                              "PAIEMENT PAR VIREMENT", "CLIENT FIDELE DEPUIS 2009", "REMISE ACCORDEE PAR M. X",
                              "NE PAS LIVRER LE SAMEDI", "CONTACT: VOIR FAX", "RELANCE 2E ECHEANCE"};

// French numbers take the national form: a 0 and a digit from 1 to 9, then four two-digit groups,
// as in "04 12 07 88 31". Others take the prefix, then groups of 2, 3, 2 and 2 digits, as in "+221
// 07 123 45 67". A French number therefore uses five draws and any other four.
std::string Phone(Rng& r, const Country& c)
{
    char buf[64];
    if (std::string(c.name) == "FRANCE")
        std::snprintf(buf, sizeof buf, "0%d %02d %02d %02d %02d", 1 + r.Below(9), r.Below(100), r.Below(100),
                      r.Below(100), r.Below(100));
    else
        std::snprintf(buf, sizeof buf, "%s %02d %03d %02d %02d", c.dial, r.Below(100), r.Below(1000), r.Below(100),
                      r.Below(100));
    return buf;
}

// Zero-pads to at least four digits: 42 gives "0042", and 12345 stays "12345".
std::string Code(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return buf;
}

// Appends an element whose only child is a text node holding the value.
void Text(pugi::xml_node parent, const char* name, const std::string& value)
{
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(value.c_str());
}

// Writes the index twice, as an attribute and as an "index" child element, and returns the item so
// the caller can add its own fields.
pugi::xml_node Item(pugi::xml_node container, const char* name, int index)
{
    pugi::xml_node item = container.append_child(name);
    item.append_attribute("index") = index;
    Text(item, "index", std::to_string(index));
    return item;
}
} // namespace

std::string GenerateCustomerFile(int count, uint32_t seed)
{
    // One generator serves the whole file, so adding, removing or reordering any draw below
    // changes every later record. That ordering is what ties one count and seed to one output.
    Rng r(seed);
    pugi::xml_document doc;
    pugi::xml_node clients = doc.append_child("quorvel").append_child("clients");
    for (int i = 1; i <= count; ++i) {
        // A few records share the code of an earlier one, as happens in old files.
        const int codeNumber = (i % 997 == 0 && i > 500) ? i - 500 : i;
        // Record 997 gets "0497" and record 1994 gets "1494", the codes of records 497 and 1494.
        const std::string code = Code(codeNumber);
        // 60% of records are French. The rest draw one of entries 1 to 13, and that extra draw
        // happens only in that case.
        const Country& country = r.Chance(60) ? Countries()[0] : Countries()[1 + r.Below(13)];
        const std::string town = country.towns[static_cast<size_t>(r.Below(static_cast<int>(country.towns.size())))];
        // The second Chance is drawn only when the first fails, so titles come out about 20% DR,
        // 40% MME and 40% M.
        const std::string contact = std::string(r.Chance(20) ? "DR " : (r.Chance(50) ? "MME " : "M. ")) +
                                    r.Pick(kFirst) + " " + r.Pick(kLast);
        std::string societe = std::string(r.Chance(10) ? "NOUVELLE PHARMACIE " : "PHARMACIE ") + r.Pick(kNames);
        if (r.Chance(5))
            societe += " " + town;
        // The company name drawn above is still paid for, so these records consume those draws and
        // add one more for the surname.
        if (i % 211 == 0)
            societe = "Pharmacie " + std::string(r.Pick(kLast)); // lower case: an odd value

        pugi::xml_node c = clients.append_child("client");
        c.append_attribute("code") = code.c_str();
        Text(c, "code", code);
        Text(c, "societe", societe);
        // Every 301st record gets a contact of punctuation at the record level only; its addresses
        // keep the drawn contact.
        Text(c, "contact", i % 301 == 0 ? "A.B-C=D" : contact);
        char tva[32];
        // The number is drawn for every record, French or not, but written only for France; other
        // countries get an empty element.
        std::snprintf(tva, sizeof tva, "FR%02d%09d", r.Below(100), r.Below(1000000000));
        Text(c, "immatriculation_tva", std::string(country.name) == "FRANCE" ? tva : "");
        Text(c, "echeance", r.Chance(70) ? "30jours" : "comptant");

        pugi::xml_node emails = c.append_child("emails");
        // Zero to three email entries, so the emails element can be empty.
        const int nEmails = r.Below(4);
        for (int k = 1; k <= nEmails; ++k) {
            // The surname, with the entry number appended from the second entry on, as in "diallo"
            // then "sow2".
            std::string local = std::string(r.Pick(kLast)) + (k > 1 ? std::to_string(k) : "");
            // Only A to Z are lowered, by adding 32 to the character code; any other character is
            // left as it is.
            for (char& ch : local)
                ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
            Text(Item(emails, "email", k), "adresse_mail",
                 local + "." + code + "@" + (r.Chance(50) ? "pharma.fr" : "orange.sn"));
        }
        pugi::xml_node phones = c.append_child("telephones");
        // One to three numbers, tagged standard, fax and portable in turn.
        const int nPhones = 1 + r.Below(3);
        static const char* const tags[] = {"standard", "fax", "portable", "domicile"};
        for (int k = 1; k <= nPhones; ++k) {
            pugi::xml_node t = Item(phones, "telephone", k);
            Text(t, "tag", tags[(k - 1) % 4]);
            Text(t, "numero", Phone(r, country));
        }
        pugi::xml_node addresses = c.append_child("adresses");
        // Two or three addresses: the first is for invoicing, the second for delivery, and a third
        // is "autre".
        const int nAddresses = 2 + r.Below(2);
        for (int k = 1; k <= nAddresses; ++k) {
            pugi::xml_node a = Item(addresses, "adresse", k);
            // For records 499, 998 and so on, the first address gets "autre", because k is 1 and
            // not 2.
            const bool invoicing = k == 1 && i % 499 != 0; // a few records lack one
            Text(a, "tag", invoicing ? "facturation" : (k == 2 ? "livraison" : "autre"));
            Text(a, "societe", societe);
            Text(a, "contact", contact);
            Text(a, "adresse1", std::to_string(1 + r.Below(200)) + " " + r.Pick(kStreets));
            Text(a, "adresse2", r.Chance(30) ? "BP " + std::to_string(100 + r.Below(9000)) : "");
            Text(a, "adresse3", "");
            // French postal codes run from 10000 to 94999. Other countries get an empty value and
            // draw nothing.
            Text(a, "code_postal", std::string(country.name) == "FRANCE" ? std::to_string(10000 + r.Below(85000)) : "");
            Text(a, "ville", town);
            Text(a, "pays", country.name);
            Text(a, "telephone", Phone(r, country));
        }
        // "chronopost" appears three times, so it is picked about three times in five.
        static const char* const carriers[] = {"chronopost", "chronopost", "chronopost", "ups", "dhl"};
        Text(c, "via_ubipharm", r.Chance(15) ? "oui" : "non");
        // When the flag is skipped, its Chance draw is skipped too, which shifts every later draw
        // in the file.
        if (i % 401 != 0) // a few records lack the flag
            Text(c, "minorer", r.Chance(20) ? "oui" : "non");
        Text(c, "enlever_para", r.Chance(10) ? "oui" : "non");
        Text(c, "facture_dans_colis", r.Chance(50) ? "oui" : "non");
        // Every 307th record gets a carrier outside the list, and no Pick is drawn for it.
        Text(c, "transporteur", i % 307 == 0 ? "colissimo" : r.Pick(carriers));
        pugi::xml_node notes = c.append_child("notes");
        // Zero to two notes per record.
        const int nNotes = r.Below(3);
        for (int k = 1; k <= nNotes; ++k)
            Text(Item(notes, "note", k), "ligne", r.Pick(kNotes));
    }
    std::ostringstream out;
    // Saved with two-space indentation, as UTF-8, into a string.
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}
