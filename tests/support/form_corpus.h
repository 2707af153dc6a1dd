// The labelled form corpus: its manifest, and how well a fill run does on it.
#pragma once

#include <functional>
#include <vector>

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "submission/fill_plan.h"

class QWebEnginePage;

namespace velmora::test {

struct CorpusScore
{
    int pages = 0;
    int expected = 0; // fields a person would fill
    int right = 0;
    int missed = 0;
    int wrong = 0; // fields holding a profile value they should not
    int fields = 0;
    std::vector<double> smartMs; // the smart pass's time on each page
    QStringList verdicts; // "page field: verdict [value]" for every miss and wrong fill
    QStringList wrongFills; // the wrong ones alone
    QStringList problems; // pages that did not load, buttons not found
    QStringList unread; // labelled fields the page's controls do not list (inside a frame)
};

struct CorpusRun
{
    bool smart = false;
    bool skipPending = false; // pages marked "pending" wait for their rules
    QString batch; // only the pages of this batch, when given
    std::function<QUrl(const QString& file)> urlOf; // where a page of the corpus is served
};

// The corpus's manifest.json; empty when it cannot be read.
QJsonObject ReadCorpusManifest(const QString& folder);
// The profile the manifest gives a plan.
FillProfile CorpusProfile(const FillPlan& plan, const QJsonObject& json, bool smart);
// Loads every page into `page`, fills it as the session does (a form in
// steps is gone through and filled again), and scores each labelled field.
CorpusScore ScoreCorpus(QWebEnginePage& page, const QJsonObject& manifest, const CorpusRun& run);

} // namespace velmora::test
