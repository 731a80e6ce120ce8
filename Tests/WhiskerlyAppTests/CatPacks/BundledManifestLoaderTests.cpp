/*
 * Checks how the development placeholder manifest is chosen: a valid file in the resource bundle
 * is used, anything else gives the built-in fallback and a log line. The first test builds its own
 * resource folder in stages, each standing on the files left by the one before. The second loads
 * the placeholder that really ships, which must not fall back.
 */
#include "CatPacks/BundledManifestLoader.h"
#include "CatPacks/LogCapture.h"
#include "CatPacks/LookFixtures.h"
#include "Platform/ResourceBundle.h"
#include "CatPacks/CatState.h"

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
    // Made while the folder is still empty and used for every stage, so a load has to see files
    // written after the bundle was created.
    const ResourceBundle bundle({root.path()});
    const QString fallbackLine = "Bundled cat manifest missing or invalid; using the idle-only fallback";

    {
        // Captured in a scope of its own, so this stage's fallback line cannot satisfy the check
        // at the end.
        LogCapture log;
        EXPECT_EQ(BundledManifestLoader::loadDevPlaceholder(bundle), CatManifest::fallbackDevPlaceholder());
        EXPECT_EQ(BundledManifestLoader::loadDevPlaceholder(std::nullopt), CatManifest::fallbackDevPlaceholder());
        EXPECT_TRUE(log.contains(fallbackLine));
    }

    writeFile(top, custom.encoded());
    EXPECT_EQ(BundledManifestLoader::loadDevPlaceholder(bundle), custom);

    // The top-level file stays in place; the changed name tells which of the two was read.
    custom.displayName = "Nested wins";
    writeFile(nested, custom.encoded());
    EXPECT_EQ(BundledManifestLoader::loadDevPlaceholder(bundle), custom);

    custom.clips.clear();  // decodes, but is not a valid manifest
    writeFile(nested, custom.encoded());
    LogCapture log;
    // The valid top-level file is still there, yet a broken nested one leads straight to the
    // fallback rather than to the next candidate.
    EXPECT_EQ(BundledManifestLoader::loadDevPlaceholder(bundle), CatManifest::fallbackDevPlaceholder());
    EXPECT_TRUE(log.contains(fallbackLine));
}

TEST(BundledManifestLoader, TheShippedPlaceholderLoadsWithAClipForEveryPose) {
    const auto bundle = ResourceBundle::locate();
    ASSERT_TRUE(bundle);
    LogCapture log;
    const CatManifest placeholder = BundledManifestLoader::loadDevPlaceholder(*bundle);
    EXPECT_FALSE(log.contains("Bundled cat manifest missing or invalid"));
    EXPECT_EQ(placeholder.id, "cat.dev-placeholder");
    EXPECT_EQ(placeholder.fallbackClip, "idle");
    EXPECT_EQ(placeholder.anchorOrigin, "bottomLeft");
    EXPECT_EQ(placeholder.clip("idle")->frames.front(), "idle_000");
    // Without a look each pose shows its own labelled box, not the idle one.
    for (const CatState state : CatStates::allCases) {
        // The hidden state is exempt: the placeholder need not have a clip for it.
        if (state == CatState::hidden) continue;
        EXPECT_NE(placeholder.clip(toString(state)), nullptr) << toString(state).toStdString();
    }
    const auto* walk = placeholder.clip("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_GE(walk->frames.size(), 2u) << "the walking box wiggles";
}

}  // namespace
