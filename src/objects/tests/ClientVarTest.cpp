/*
 * Checks the three resets of the client-wide variables (dossier, fiscal year and login) and two
 * smaller rules on connection limits and amount formats. The variables are static and keep their
 * values from one test to the next, so each test first sets what it relies on or calls a reset.
 * What a reset leaves untouched matters as much as what it clears.
 */
#include "ClientVar.h"

#include <gtest/gtest.h>

namespace {

// Both resets write the rate decimals, so the order decides the outcome: the dossier reset leaves
// 2, and the fiscal year reset after it makes that 8, with eight zeros in the format.
TEST(ClientVarTest, FiscalYearResetAfterDossierResetUsesEightRateDecimals)
{
    ClientVar::ResetDossierVars();
    EXPECT_EQ(ClientVar::DefaultKoersDec, 2);
    ClientVar::ResetBoekjaarVars();
    EXPECT_EQ(ClientVar::DefaultKoersDec, 8);
    EXPECT_EQ(ClientVar::FormatKoers, "#,##0.00000000");
    EXPECT_EQ(ClientVar::BJnr, -1);
    // Dates are day numbers; 40000 falls in July 2009, so this shows that the working date was
    // really set without tying the test to the day it runs.
    EXPECT_GT(ClientVar::WerkDatum, 40000.0);
    EXPECT_EQ(ClientVar::StartWerkDatum, ClientVar::WerkDatum);
}

// Every variable set here gets a value unlike its default, so one that the reset forgets would
// show up as data of the previous dossier.
TEST(ClientVarTest, DossierResetLeavesNothingOfThePreviousDossier)
{
    ClientVar::DossierID = 12;
    ClientVar::DossierNaam = "Demo BV";
    ClientVar::DossierPWReq = "J";
    ClientVar::DossierIBAN = "BE68539007547034";
    ClientVar::DossierBIC = "GKCCBEBB";
    ClientVar::DossierContactpersoon = "Jan";
    ClientVar::DossierMailServer = "smtp.demo";
    ClientVar::FTPPassword = "geheim";
    ClientVar::FTPServer = "ftp.demo";
    ClientVar::LokaalFolder = "/srv/demo";
    ClientVar::FileStorageMode = 1;
    ClientVar::AdrBevestigAlles = false;
    ClientVar::AdrToonSaldo = "J";
    ClientVar::SLTemp << "x";
    ClientVar::AFSHuidigID = 4;
    ClientVar::ImportTeller3 = 8;

    ClientVar::ResetDossierVars();

    EXPECT_EQ(ClientVar::DossierID, 0);
    EXPECT_TRUE(ClientVar::DossierNaam.isEmpty());
    EXPECT_EQ(ClientVar::DossierPWReq, "N");
    EXPECT_TRUE(ClientVar::DossierIBAN.isEmpty());
    EXPECT_TRUE(ClientVar::DossierBIC.isEmpty());
    EXPECT_TRUE(ClientVar::DossierContactpersoon.isEmpty());
    EXPECT_TRUE(ClientVar::DossierMailServer.isEmpty());
    EXPECT_TRUE(ClientVar::FTPPassword.isEmpty());
    EXPECT_TRUE(ClientVar::FTPServer.isEmpty());
    EXPECT_TRUE(ClientVar::LokaalFolder.isEmpty());
    // Not everything goes back to zero or empty: DossierPWReq returns to "N", AdrBevestigAlles to
    // true, AFSHuidigID to -1 and DefaultDec to 2.
    EXPECT_EQ(ClientVar::FileStorageMode, 0);
    EXPECT_TRUE(ClientVar::AdrBevestigAlles);
    EXPECT_TRUE(ClientVar::AdrToonSaldo.isEmpty());
    EXPECT_TRUE(ClientVar::SLTemp.isEmpty());
    EXPECT_EQ(ClientVar::AFSHuidigID, -1);
    EXPECT_EQ(ClientVar::ImportTeller3, 0);
    EXPECT_EQ(ClientVar::DefaultDec, 2);
}

// Logging out clears the user and both levels, but the customer number and the dossier name
// survive, since the dossier has a reset of its own. The two language settings differ: UserTaal
// returns to 0 and ResourceTaal to 1.
TEST(ClientVarTest, LoginResetKeepsTheCustomerNumber)
{
    ClientVar::KlantID = 1000;
    ClientVar::SessionID = 5;
    ClientVar::UserLoginName = "demo";
    ClientVar::UserTaal = 2;
    ClientVar::KSBLevel = ulAdmin;
    ClientVar::SysLevel = ulSysAdmin;
    ClientVar::ResourceTaal = 3;
    ClientVar::DossierNaam = "blijft";

    ClientVar::ResetLoginVars();

    EXPECT_EQ(ClientVar::KlantID, 1000);
    EXPECT_EQ(ClientVar::SessionID, 0);
    EXPECT_TRUE(ClientVar::UserLoginName.isEmpty());
    EXPECT_EQ(ClientVar::UserTaal, 0);
    EXPECT_EQ(ClientVar::KSBLevel, ulNone);
    EXPECT_EQ(ClientVar::SysLevel, ulNone);
    EXPECT_EQ(ClientVar::ResourceTaal, 1);
    EXPECT_EQ(ClientVar::DossierNaam, "blijft");
}

// Both names must reach the same storage. Writing through one pair and reading through the other,
// in both directions, would expose two separate variables that merely started out equal.
TEST(ClientVarTest, GateLimitsAreOneSettingUnderTwoNames)
{
    ClientVar::ConnectionCounterLimit = 0;
    ClientVar::ConnectionCheckSeconds = 0;
    ClientVar::ConnMaxCount = 5;
    ClientVar::ConnMaxSeconds = -1;
    EXPECT_EQ(ClientVar::ConnectionCounterLimit, 5);
    EXPECT_EQ(ClientVar::ConnectionCheckSeconds, -1);
    ClientVar::ConnectionCounterLimit = 0;
    ClientVar::ConnectionCheckSeconds = 0;
    EXPECT_EQ(ClientVar::ConnMaxCount, 0);
    EXPECT_EQ(ClientVar::ConnMaxSeconds, 0);
}

TEST(ClientVarTest, AmountFormatFollowsTheDecimals)
{
    // With zero decimals the decimal point goes too; otherwise the number of zeros after it equals
    // the argument.
    EXPECT_EQ(ClientVar::MakeFormatB(0), "#,##0");
    EXPECT_EQ(ClientVar::MakeFormatB(2), "#,##0.00");
    EXPECT_EQ(ClientVar::MakeFormatB(3), "#,##0.000");
}

} // namespace
