#pragma once

// Texts of record identifiers that every stored list must treat alike: the standard form in
// either case, the all-zero identifier among them, reads; anything around it fails the record.
struct UuidTextForm {
    const char* what;
    const char* text;
    bool readable;
};

inline constexpr UuidTextForm uuidTextForms[] = {
    {"all zero", "00000000-0000-0000-0000-000000000000", true},
    {"upper case", "6BA7B810-9DAD-11D1-80B4-00C04FD430C8", true},
    {"lower case", "6ba7b810-9dad-11d1-80b4-00c04fd430c8", true},
    {"in braces", "{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}", false},
    {"with trailing text", "6BA7B810-9DAD-11D1-80B4-00C04FD430C8-extra", false},
};
