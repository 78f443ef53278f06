/*
 * Returns the assets path compiled in through the SCOPELINE_ASSETS_DIR macro.
 */
#include "support/PackagedAssets.h"

const char* PackagedAssetsDir() {
    return SCOPELINE_ASSETS_DIR;
}
