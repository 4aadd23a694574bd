#pragma once

// Where the keyboard focus of a field's app is, as far as the app said.
enum class FieldFocus {
    // The field holds it.
    held,
    // Another element of the app holds it.
    elsewhere,
    // The app did not answer in time, as a busy app may not: nothing is known.
    unanswered,
};
