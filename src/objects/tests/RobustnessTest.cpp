// Damaged wire texts of nested records: every one is either read or refused with the
// marshaller's error, never a crash or another kind of failure.

#include "BASE500Objects.h"
#include "DOS500Objects.h"
#include "IBANapi.h"

#include "Marshal.h"

#include <gtest/gtest.h>

#include <random>

using ksb::datasnap::makeRecord;

namespace {

// Runs 300 rounds, 100 for each kind of damage, each on a fresh copy of the good text, so damage
// never adds up. The good text must not be empty, because its size is the divisor for the random
// positions. Only MarshalError is caught; another exception leaves the function and fails the
// test.
template <class T>
void readDamaged(const QByteArray &good, std::mt19937 &rng)
{
    std::uniform_int_distribution<int> byte(0, 255);
    // The closing NUL of this array is left out of the draw by the sizeof - 1 below.
    const char specials[] = "{}[]\":,0n-";
    for (int i = 0; i < 300; ++i) {
        QByteArray bad = good;
        const int kind = i % 3;
        if (kind == 0) {
            // The new length runs from 0 to size - 1, so at least one byte is lost and the text
            // can become empty.
            bad.truncate(static_cast<int>(rng() % static_cast<unsigned>(good.size())));
        } else if (kind == 1) {
            for (int n = 0; n < 3; ++n)
                bad[static_cast<int>(rng() % static_cast<unsigned>(bad.size()))] =
                    specials[rng() % (sizeof(specials) - 1)];
        } else {
            for (int n = 0; n < 4; ++n)
                bad[static_cast<int>(rng() % static_cast<unsigned>(bad.size()))] = char(byte(rng));
        }
        try {
            auto rec = ksb::datasnap::fromJson<T>(bad);
            if (rec)
                ksb::datasnap::toJson(*rec); // what was read can be written again
        } catch (const ksb::datasnap::MarshalError &) {
        }
    }
}

TEST(RobustnessTest, DamagedTextsOfNestedRecords)
{
    // The fixed seed repeats the same damage on every run. The four calls share this generator, so
    // a change to an earlier record also changes the damage done to the later ones.
    std::mt19937 rng(20261217);

    TAchtergrondItem job;
    auto pars = makeRecord<TAfdrukDOSlijstPars>();
    pars->Selectie->AddTag("vip");
    job.Pars = std::move(pars);
    job.Result = makeRecord<TLoginResult>();
    readDamaged<TAchtergrondItem>(ksb::datasnap::toJson(job), rng);

    TDOSVar var;
    var.SLlanden["BE"] = QStringList{"België", "Belgique"};
    var.SLAans[1] = "Heer";
    readDamaged<TDOSVar>(ksb::datasnap::toJson(var), rng);

    TIBANapiValidateResult iban;
    iban.Validations->Add(std::make_unique<TIBANapiValidation>());
    readDamaged<TIBANapiValidateResult>(ksb::datasnap::toJson(iban), rng);

    TADRFull full("K");
    readDamaged<TADRFull>(ksb::datasnap::toJson(full), rng);
}

} // namespace
