// The table of kinds, which every test of this folder takes.
#include "api/kinds/kinds.h"

namespace Testing
{

// clang-format off
const std::vector<Kind> kKinds{
    // model                sectors         correction              staring         tilts  scans
    {Model::Scanning,        "whole images", "the library corrects", "never stares", false, false},
    {Model::ScanningFirst,   "whole images", "the library corrects", "never stares", false, false},
    {Model::KorvexSVisible,  "whole images", "the library corrects", "never stares", false, false},
    {Model::Wardline,        kTaken,         kTaken,                 "never stares", false, false},
    {Model::Demonstrator,    kTaken,         kTaken,                 "never stares", false, false},
    {Model::KorvexUInfrared, kTaken,         kTaken,                 "never stares", false, false},
    {Model::KorvexUVisible,  kTaken,         "visible: none to do",  "never stares", false, false},
    {Model::KorvexS,         kTaken,         kTaken,                 kTaken,         true,  false},
    {Model::KorvexX,         kTaken,         kTaken,                 kTaken,         true,  false},
    {Model::KorvexM,         kTaken,         kTaken,                 kTaken,         false, true},
    {Model::KorvexU,         kTaken,         kTaken,                 kTaken,         true,  false},
};
// clang-format on

namespace
{

// Supplies the test names below, so it must give each kind in the table a different one, of
// letters, digits and underscores only: GoogleTest accepts no duplicates and no other characters.
std::string NameOf(const Kind& kind)
{
    // The dereference needs a name to be present in the settings of every model listed in the
    // table.
    return *SettingsOf(kind.model).name;
}

} // namespace

// Runs each EveryKind test once per row of the table, so a new row reaches all of them without a
// change to the tests.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, testing::ValuesIn(kKinds),
                         [](const auto& info) { return NameOf(info.param); });

// Combine pairs every kind with every kind, itself included: 11 rows give 121 runs of each test,
// and a twelfth would make it 144.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryKindAfterAnother,
                         testing::Combine(testing::ValuesIn(kKinds), testing::ValuesIn(kKinds)), [](const auto& info) {
                             // The first element is the kind being set up and the second the one
                             // that captures before it, the order in which the test unpacks its
                             // parameter.
                             return NameOf(std::get<0>(info.param)) + "_After" + NameOf(std::get<1>(info.param));
                         });

} // namespace Testing
