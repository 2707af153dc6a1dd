// ExpectRestricted: checks that a window's page runs with the suite's restrictions.
#pragma once

#include <gtest/gtest.h>

#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace velmora::test {

// What the real pages prove in page_restrictions_web_test is only worth as
// much as every window's page having it; this checks the page got it.
inline void ExpectRestricted(QWebEnginePage* page)
{
    ASSERT_NE(page, nullptr);
    using S = QWebEngineSettings;
    for (const S::WebAttribute attribute : { S::PluginsEnabled, S::PdfViewerEnabled, S::WebGLEnabled,
             S::ScreenCaptureEnabled, S::LocalContentCanAccessFileUrls, S::JavascriptCanAccessClipboard })
        EXPECT_FALSE(page->settings()->testAttribute(attribute)) << "attribute " << int(attribute);
}

} // namespace velmora::test
