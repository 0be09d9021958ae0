// The code index gives the same answers as the plain walk, on generated files.
#include "bench/customer_file_generator.h"
#include "store_fixture.h"

namespace {

class Lcg {
public:
    uint32_t Next() { return fState = fState * 1664525u + 1013904223u; }
    int Below(int n) { return static_cast<int>((Next() >> 8) % static_cast<uint32_t>(n)); }

private:
    uint32_t fState = 7;
};

TEST_F(StoreTest, IndexAgreesWithThePlainWalk)
{
    const std::string xml = GenerateCustomerFile(1200, 3);
    auto indexed = Open(xml, "a.xml");
    auto plain = Open(xml, "b.xml");
    plain->SetIndexEnabled(false);
    Lcg r;
    auto code = [&] {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04d", 1 + r.Below(1300)); // some codes missing
        return std::string(buf);
    };
    // Duplicates exist in the generated file (every 997th record).
    ASSERT_NE(std::string::npos, indexed->GET("clients.client-code=0497.code", -1).find(';'));
    const char* reads[] = {".societe", ".contact", ".adresses.adresse.tag=facturation..ville",
                           ".adresses.adresse.tag=facturation..pays", ".emails.email.index", ".code",
                           "..client-code=0001.societe", ".minorer=oui..code", ""};
    for (int step = 0; step < 3000; ++step) {
        const std::string c = step % 50 == 0 ? "0497" : code();
        const int op = r.Below(10);
        std::string path;
        if (op < 6) {
            path = "clients.client-code=" + c + reads[r.Below(9)];
            ASSERT_EQ(plain->GET(path, -1), indexed->GET(path, -1)) << path;
        } else if (op < 8) {
            path = "clients.client-code=" + c + ".contact=MME " + std::to_string(step);
            ASSERT_EQ(plain->PUT(path), indexed->PUT(path)) << path;
        } else if (op < 9) {
            path = "clients.client-code=" + c + (r.Below(2) ? "" : ".adresses.adresse-index=2");
            plain->DELETE(path);
            indexed->DELETE(path);
        } else {
            path = "clients.client.code";
            ASSERT_EQ(plain->GET(path, -1), indexed->GET(path, -1));
        }
        if (step % 500 == 0) {
            ASSERT_EQ(plain->ToText(), indexed->ToText()) << "after " << path;
        }
    }
    EXPECT_EQ(plain->ToText(), indexed->ToText());
    // Deleting the whole clients element, then recreating a client, still agrees.
    plain->DELETE("clients");
    indexed->DELETE("clients");
    plain->PUT("clients.client-code=0001.code=0001");
    indexed->PUT("clients.client-code=0001.code=0001");
    EXPECT_EQ(plain->GET("clients.client-code=0001.code", -1), indexed->GET("clients.client-code=0001.code", -1));
    EXPECT_EQ(plain->ToText(), indexed->ToText());
}

} // namespace

namespace {

// The index is keyed by parent element: when a parent goes, its entries must go too, even
// when it held no client, or a new element built in its place would inherit them.
TEST_F(StoreTest, IndexForgetsParentsTakenOut)
{
    for (bool indexed : {true, false}) {
        auto db = Open("<r><x><clients/></x></r>", indexed ? "i.xml" : "p.xml");
        db->SetIndexEnabled(indexed);
        EXPECT_EQ("", db->GET("x.clients.client-code=1.code", -1));
        db->DELETE("x");
        db->PUT("x.clients.client-code=1.code=1");
        db->PUT("x.clients.client-code=2.code=2");
        db->PUT("x.clients.client-code=1.name=A");
        EXPECT_EQ("1", db->GET("x.clients.client-code=1.code", -1)) << indexed;
        EXPECT_EQ("2", db->GET("x.clients.client-code=2.code", -1)) << indexed;
        EXPECT_EQ("1;2", db->GET("x.clients.client.code", -1)) << indexed;
        EXPECT_EQ("A", db->GET("x.clients.client.name", -1)) << indexed;
    }
}

} // namespace
