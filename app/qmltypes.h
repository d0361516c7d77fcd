// The QML modules of the program.
#pragma once

// Registers the bridge singleton, the three QML-file singletons and the
// thirteen creatable types, each in its own module at version 1.0. The file
// singletons come from the embedded resources (qrc:///supporting/...).
void registerQmlTypes();
