#include "CatPacks/BundledManifestLoader.h"
#include "CatPacks/LogCapture.h"
#include "CatPacks/LookFixtures.h"
#include "Platform/ResourceBundle.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

TEST(BundledManifestLoader, UsesAValidPlaceholderFromTheResourcesElseTheBuiltInOne) {
    QTemporaryDir root;
    CatManifest custom = simpleManifest("placeholder", "Placeholder");
    const QString nested = QDir(root.path()).filePath("Resources/cat.dev-placeholder.json");
    const QString top = QDir(root.path()).filePath("cat.dev-placeholder.json");
    const ResourceBundle bundle({root.path()});
    const QString fallbackLine = "Bundled cat manifest missing or invalid; using the idle-only fallback";

    {
        LogCapture log;
        EXPECT_EQ(BundledManifestLoader::loadDevPlaceholder(bundle), CatManifest::fallbackDevPlaceholder());
        EXPECT_EQ(BundledManifestLoader::loadDevPlaceholder(std::nullopt), CatManifest::fallbackDevPlaceholder());
        EXPECT_TRUE(log.contains(fallbackLine));
    }

    writeFile(top, custom.encoded());
    EXPECT_EQ(BundledManifestLoader::loadDevPlaceholder(bundle), custom);

    custom.displayName = "Nested wins";
    writeFile(nested, custom.encoded());
    EXPECT_EQ(BundledManifestLoader::loadDevPlaceholder(bundle), custom);

    custom.clips.clear();  // decodes, but is not a valid manifest
    writeFile(nested, custom.encoded());
    LogCapture log;
    EXPECT_EQ(BundledManifestLoader::loadDevPlaceholder(bundle), CatManifest::fallbackDevPlaceholder());
    EXPECT_TRUE(log.contains(fallbackLine));
}

}  // namespace
