#pragma once

#include <QString>

// The data folder and its folders of the user's words and sound are the user's alone (0700, their
// files 0600), as the settings holding the same words are. What Tarvik writes there is made so;
// an earlier install left them with the umask's modes, which the start takes back.
namespace PrivateUserData {

// Makes the data folder private, creating it when missing so that no later writer creates it
// readable to others, and the folders of the user's content in it with everything they hold.
// Passes over what cannot be changed: each writer reports its own failure.
void secure(const QString& dataDirectory);

// Leaves a folder that exists, the folders in it (0700) and their files (0600) for the user only.
// Symbolic links, and what they point to, are left alone; so is what cannot be changed, silently.
void makePrivateTree(const QString& folder);
}
