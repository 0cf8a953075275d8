/*
 * Checks which values freshly made records of this unit hold before other code fills them, and the
 * unit-qualified name one of them carries on the wire.
 */
#include "AFS500Objects.h"

#include <gtest/gtest.h>

using ksb::datasnap::makeRecord;

namespace {

TEST(AFS500ObjectsTest, NewRecordsCarryTheirDefaults)
{
    auto h = makeRecord<TAFSh>();
    EXPECT_EQ(h->OpAfschrijven, "J");
    EXPECT_EQ(h->IsInvAftrek1, "J");
    EXPECT_EQ(h->IsInvAftrek2, "J");
    // Number fields start at -1 or -999 rather than 0, so a record that was never numbered can be
    // told from one numbered 0.
    EXPECT_EQ(h->Bjnr, -1);
    EXPECT_EQ(h->Volgnr, -1);
    EXPECT_EQ(h->Status, -1);

    auto bmt = makeRecord<TBMTh>();
    EXPECT_EQ(bmt->Volgnr, -999);
    EXPECT_EQ(bmt->AfsBjnr, -999);
    EXPECT_EQ(bmt->AfsVolgnr, -999);
    EXPECT_EQ(bmt->a_bjnr, -1);
    EXPECT_EQ(bmt->a_volgnr, -1);
    EXPECT_EQ(bmt->verkocht, "N");

    auto sale = makeRecord<TBMTverkoop>();
    EXPECT_EQ(sale->Volgnr, -999);
    EXPECT_EQ(sale->v_bjnr, -1);
    // TBMTh starts the field of this name at "N", but here it is empty, so a test for "N" does not
    // work for both classes.
    EXPECT_TRUE(sale->verkocht.isEmpty());

    auto par = makeRecord<TAFSpar>();
    EXPECT_EQ(par->DefaultKSBbjnr, -1);
    EXPECT_FALSE(par->IsSuccess);

    EXPECT_EQ(par->wireClassName(), "AFS500Objects.TAFSpar");
}

} // namespace
