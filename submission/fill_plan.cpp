// The fill plans of the three programs, as tables of steps, and the request sent to the page.
#include "submission/fill_plan.h"

#include <chrono>
#include <random>

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

// Fills a plan it does not own, one group at a time. Each push adds to the group opened most
// recently, so open must run before the first push.
struct PlanBuilder
{
    FillPlan& p;

    // firstStep is the step count at the moment the group opens. The title group below opens at 0
    // and gets 26 names, so it covers steps 0 to 25, and the next group opens with firstStep 26.
    void open(const QString& caption) { p.groups.push_back({ caption, int(p.steps.size()), 0 }); }
    void push(FillPrimitive primitive, const QString& name, const QString& source, int form)
    {
        // The group number is taken after open has appended the group, so it counts from 1: steps
        // of the first group get 1, steps of the second get 2.
        p.steps.push_back({ primitive, name, source, form, int(p.groups.size()) });
        // Adds to the group that was opened last, so firstStep and stepCount together always mark
        // off exactly the steps pushed since that open.
        ++p.groups.back().stepCount;
    }
    // Names are not checked for duplicates. A name listed twice, like "tag" in the keyword groups,
    // becomes two separate steps with the same primitive and source.
    void addGroup(const QString& caption, FillPrimitive primitive, const char16_t* source, int form,
        std::initializer_list<QString> names)
    {
        open(caption);
        for (const QString& name : names)
            push(primitive, name, QString::fromUtf16(source), form);
    }
    // FillFormInput steps that each name their own form.
    void addFormGroup(
        const QString& caption, const char16_t* source, std::initializer_list<std::pair<QString, int>> steps)
    {
        open(caption);
        for (const auto& [name, form] : steps)
            push(FillPrimitive::FillFormInput, name, QString::fromUtf16(source), form);
    }
    // FillByName steps that each read their own source.
    void addSourcedGroup(
        const QString& caption, std::initializer_list<std::pair<QString, const char16_t*>> steps)
    {
        open(caption);
        for (const auto& [name, source] : steps)
            push(FillPrimitive::FillByName, name, QString::fromUtf16(source), 0);
    }
};

// Groups become steps in the order they are added here. The step array, and so the request,
// follows this order. Only this plan names both a title list and a description list to draw from.
FillPlan BuildWebsitePlan()
{
    FillPlan plan;
    plan.id = u"website"_s;
    plan.projectSource = u"Project"_s;
    plan.titleListSource = u"TitleList"_s;
    plan.descriptionListSource = u"DescriptionList"_s;
    PlanBuilder p { plan };
    // Form 1 is the page's second form, because form indices start at 0. These FillFormInput steps
    // reach inputs only, and they run before the by-name title group that follows.
    p.addGroup(u"Title in the second form"_s, FillPrimitive::FillFormInput, FillSource::ChosenTitle, 1,
        { u"caption"_s, u"link_title"_s, u"TxtTitlu"_s, u"link_name"_s, u"TITLE"_s, u"title"_s, u"nume_1"_s,
            u"AddN:txtTitle"_s, u"titlu"_s, u"site_name"_s, u"siteTitle"_s, u"LinkName"_s, u"titlusite"_s,
            u"keyword"_s, u"field_entry_name"_s, u"ttitle"_s, u"site"_s, u"lnk_titlu"_s, u"name_link"_s,
            u"titlu_pagina"_s, u"sitename"_s, u"text-50"_s, u"tx_sites_pi1[title]"_s, u"site_nou[titlu]"_s,
            u"i_title"_s, u"sitefrmTitlu"_s });
    p.addGroup(u"Title"_s, FillPrimitive::FillByName, FillSource::ChosenTitle, 0,
        { u"title"_s, u"TITLE"_s, u"nume_1"_s, u"AddN:txtTitle"_s, u"titlu"_s, u"site_name"_s, u"siteTitle"_s,
            u"LinkName"_s, u"titlusite"_s, u"keyword"_s, u"field_entry_name"_s, u"ttitle"_s, u"site"_s,
            u"lnk_titlu"_s, u"name_link"_s, u"titlu_pagina"_s, u"sitename"_s, u"text-50"_s,
            u"tx_sites_pi1[title]"_s, u"site_nou[titlu]"_s, u"i_title"_s, u"sitefrmTitlu"_s, u"caption"_s,
            u"link_title"_s, u"TxtTitlu"_s, u"link_name"_s, u"site_title"_s, u"ti"_s, u"vtitle"_s,
            u"edt_site_title"_s, u"link_title"_s, u"Site_Title__req_txt_max100"_s, u"txtTitle"_s,
            u"txt_nombre"_s, u"nameOrCompany"_s, u"urltitle"_s, u"submission_title"_s, u"custom Title"_s,
            u"titulo"_s, u"T1"_s, u"a_title"_s, u"_add_title_1_1633"_s, u"web_sitename"_s });
    // FillTextAreas matches by a name fragment contained in the area's name, so "tag" also reaches
    // areas whose names hold "tags". The keyword source is then also written by name in the next
    // group.
    p.addGroup(u"Keywords in text areas"_s, FillPrimitive::FillTextAreas, FillSource::WebsiteKeywords, 0,
        { u"tags"_s, u"tags2"_s, u"tag"_s, u"META_KEYWORDS"_s, u"cuvinte_cheie"_s, u"cuvinte"_s,
            u"keywords"_s, u"KEYWORDS"_s, u"tag"_s, u"sobi2MetaKey"_s, u"keys"_s, u"metaKeywords"_s,
            u"resfield1"_s, u"lnk_keywords"_s, u"search_keywords"_s, u"cuvinte"_s, u"cuv_cheie"_s,
            u"tx_sites_pi1[keywords]"_s, u"TxtCuvinteCheie"_s, u"a_text"_s });
    p.addGroup(u"Keywords"_s, FillPrimitive::FillByName, FillSource::WebsiteKeywords, 0,
        { u"tags"_s, u"tags2"_s, u"tag"_s, u"META_KEYWORDS"_s, u"cuvinte_cheie"_s, u"cuvinte"_s,
            u"keywords"_s, u"KEYWORDS"_s, u"tag"_s, u"sobi2MetaKey"_s, u"keys"_s, u"metaKeywords"_s,
            u"resfield1"_s, u"lnk_keywords"_s, u"search_keywords"_s, u"cuvinte"_s, u"cuv_cheie"_s,
            u"tx_sites_pi1[keywords]"_s, u"TxtCuvinteCheie"_s, u"mword"_s, u"Keywords__req_txt_max200"_s,
            u"tag"_s, u"user_item_1"_s, u"urlkeywords"_s, u"LinkKeywords"_s, u"kws"_s, u"metakey"_s,
            u"T5"_s });
    p.addGroup(u"Location"_s, FillPrimitive::FillByName, FillSource::AuthorCity, 0,
        { u"localitate"_s, u"city"_s, u"oras"_s, u"edt_city_state"_s, u"geoloc_state"_s });
    // Each pair gives a field name and its own form index. Here the second form is tried before
    // the first for both names.
    p.addFormGroup(u"Location in forms"_s, FillSource::AuthorCity,
        { { u"localitate"_s, 1 }, { u"city"_s, 1 }, { u"localitate"_s, 0 }, { u"city"_s, 0 } });
    p.addGroup(u"Phone"_s, FillPrimitive::FillByName, FillSource::AuthorPhone, 0,
        { u"telefon"_s, u"phone"_s, u"PHONE_NUMBER"_s, u"telephone"_s, u"txtPhone"_s });
    p.addFormGroup(u"Phone in forms"_s, FillSource::AuthorPhone,
        { { u"telefon"_s, 0 }, { u"phone"_s, 0 }, { u"PHONE_NUMBER"_s, 0 }, { u"PHONE_NUMBER"_s, 1 },
            { u"phone"_s, 1 }, { u"telefon"_s, 1 } });
    p.addGroup(u"Website address"_s, FillPrimitive::FillByName, FillSource::WebsiteUrl, 0,
        { u"url"_s, u"web"_s, u"site2"_s, u"site_url"_s, u"link"_s, u"AddN:txtURL"_s, u"urlsite"_s,
            u"field_website"_s, u"domeniu"_s, u"URL"_s, u"urle"_s, u"adresa"_s, u"address_link"_s,
            u"urlnou"_s, u"text-157"_s, u"tx_sites_pi1[site]"_s, u"tx_sites_pi1[url]"_s, u"site_nou[url]"_s,
            u"i_url"_s, u"frmURL"_s, u"link_url"_s, u"website"_s, u"TxtUrl"_s, u"link_site"_s, u"vurl"_s,
            u"adres_strony"_s, u"edt_site_url"_s, u"link_url"_s, u"a_url"_s, u"T4"_s, u"web_url"_s,
            u"f_AdresWWW"_s, u"URL__req_url_max100"_s, u"addurl"_s, u"required-www"_s, u"txtsite"_s,
            u"URL__req_url_max80"_s, u"docurl"_s, u"submission_url"_s,
            u"form_form_section_1_question_1_value"_s, u"LinkDescription"_s, u"siteurl"_s, u"URL"_s,
            u"_add_url_1_1633"_s, u"custom URL"_s });
    p.addGroup(u"E-mail"_s, FillPrimitive::FillByName, FillSource::AuthorEmail, 0,
        { u"email"_s, u"mail2"_s, u"mail"_s, u"contactemail"_s, u"site_email"_s, u"OWNER_EMAIL"_s,
            u"AddN:txtMail"_s, u"webmasterEmail"_s, u"field_email"_s, u"logins_email"_s, u"lnk_email"_s,
            u"Email"_s, u"db_email"_s, u"email_pagina"_s, u"user_email"_s, u"email-309"_s,
            u"tx_sites_pi1[email]"_s, u"site_nou[contact_email]"_s, u"poster_email"_s, u"i_email"_s,
            u"seomail"_s, u"TxtEmail"_s, u"email_originator"_s, u"emailcontact"_s, u"link_email"_s,
            u"email_webmaster"_s, u"email_add"_s, u"vemail"_s, u"Contact_Email"_s,
            u"edt_site_contact_email"_s, u"f_Email"_s, u"web_email"_s, u"a_email"_s,
            u"Email_Address__req_email_max64"_s, u"required-email"_s, u"adres_e-mailowy"_s, u"us_email"_s,
            u"txt_email"_s, u"form_form_section_1_question_4_value"_s, u"EmailAddress"_s, u"Contact Email"_s,
            u"submission_email"_s, u"youremail"_s, u"T3"_s, u"_add_email_1_1633"_s });
    p.addGroup(u"Owner name"_s, FillPrimitive::FillByName, FillSource::AuthorName, 0,
        { u"OWNER_NAME"_s, u"nume"_s, u"FirstName"_s, u"name"_s, u"contact"_s, u"contactname"_s,
            u"webmasterName"_s, u"pers_contact"_s, u"AddN:txtName"_s, u"contact_name"_s, u"realname"_s,
            u"contact_pagina"_s, u"user_name"_s, u"site_nou[contact_nume]"_s, u"nname"_s, u"company"_s,
            u"usr"_s, u"TxtNume"_s, u"nume"_s, u"numecontact"_s, u"auth_name"_s, u"vname"_s,
            u"form_form_section_1_question_5_value"_s, u"sname"_s, u"LinkOwnerName"_s, u"Contact Name"_s,
            u"txtusername"_s, u"yourname"_s, u"T2"_s, u"web_name"_s });
    // Each step here reads its own source, so one group can fill thumbnail, feed title and feed
    // address fields. Four different names all take ExtraRSSAdress.
    p.addSourcedGroup(u"Extras"_s,
        { { u"url_image"_s, FillSource::ExtraThumbnail }, { u"feed_name"_s, FillSource::ExtraRssTitle },
            { u"rssFeedOfSite"_s, FillSource::ExtraRSSAdress }, { u"rssTitle"_s, FillSource::ExtraRssTitle },
            { u"txt_feed"_s, FillSource::ExtraRSSAdress }, { u"feed_url"_s, FillSource::ExtraRSSAdress },
            { u"searchstring"_s, FillSource::ExtraRSSAdress }, { u"image"_s, FillSource::ExtraThumbnail } });
    p.addGroup(u"Description"_s, FillPrimitive::FillByName, FillSource::ChosenDescription, 0,
        { u"DESCRIPTION"_s, u"META_DESCRIPTION"_s, u"description"_s, u"Description"_s, u"descr"_s, u"desc"_s,
            u"textdesc"_s, u"site_desc"_s, u"descriere"_s, u"descriere2"_s, u"AddN:txtDescription"_s,
            u"subject"_s, u"desc"_s, u"lnk_descriere"_s, u"text"_s, u"pContent"_s, u"message"_s,
            u"your-messag"_s, u"tx_sites_pi1[description]"_s, u"frmDescriere"_s, u"mesaj"_s, u"lcont"_s,
            u"des"_s, u"TxtDescriere"_s, u"oms"_s, u"vdesc"_s, u"urldescription"_s, u"metadesc"_s });
    // The description is written by field name first and then into matching text areas, as was
    // done for the keywords.
    p.addGroup(u"Description in text areas"_s, FillPrimitive::FillTextAreas, FillSource::ChosenDescription, 0,
        { u"DESCRIPTION"_s, u"META_DESCRIPTION"_s, u"description"_s, u"Description"_s, u"descr"_s, u"desc"_s,
            u"textdesc"_s, u"site_desc"_s, u"descriere"_s, u"descriere2"_s, u"AddN:txtDescription"_s,
            u"subject"_s, u"desc"_s, u"lnk_descriere"_s, u"text"_s, u"pContent"_s, u"message"_s,
            u"your-message"_s, u"tx_sites_pi1[description]"_s, u"frmDescriere"_s, u"TxtDescriere"_s, u"des"_s,
            u"lcont"_s, u"mesaj"_s, u"dsc"_s, u"fieldid1"_s, u"link_description"_s,
            u"link_full_description"_s, u"T6"_s });

    return plan;
}

// No titleListSource is set, so this plan names only a description list. Its title fields read
// FeedTitle directly instead of a drawn title.
FillPlan BuildFeedPlan()
{
    FillPlan plan;
    plan.id = u"feed"_s;
    plan.projectSource = u"Feed"_s;
    plan.descriptionListSource = u"FDescList"_s;
    PlanBuilder p { plan };
    p.addGroup(u"Name"_s, FillPrimitive::FillByName, FillSource::FeedTitle, 0,
        { u"bauthor"_s, u"YourName"_s, u"field-627538addb3274b"_s, u"f_name"_s, u"author"_s, u"email_name"_s,
            u"queue[name]"_s, u"OWNER_NAME"_s, u"from"_s, u"text-4e235be5d44b4"_s, u"fullname"_s, u"name"_s,
            u"your-name"_s, u"contact"_s, u"auth_name"_s, u"field-627538addb3274b"_s });
    p.addGroup(u"Website address"_s, FillPrimitive::FillByName, FillSource::WebsiteUrl, 0,
        { u"burl"_s, u"blogurl"_s, u"submitblogurl"_s, u"field-0c5d57aeea8341d"_s, u"f_url"_s, u"body"_s,
            u"nurl"_s, u"from_url"_s, u"queue[url]"_s, u"site_url"_s, u"Website"_s, u"input[bron_url]"_s,
            u"Adresa blog:"_s, u"txtBlogUrl"_s, u"field-0c5d57aeea8341d"_s, u"link"_s, u"text"_s,
            u"blog_url"_s, u"ctl00$mainbody$siteurl"_s });
    p.addGroup(u"Title"_s, FillPrimitive::FillByName, FillSource::FeedTitle, 0,
        { u"btitle"_s, u"f_title"_s, u"submitblogtitle"_s, u"subject"_s, u"queue[title]"_s, u"site_name"_s,
            u"site"_s, u"TITLE"_s, u"feedname"_s, u"feed-first-name"_s, u"feed-feed-name"_s, u"input[naam]"_s,
            u"sitename"_s, u"weblogNam"_s, u"weblogName"_s, u"name"_s, u"txtBlogName"_s, u"title"_s });
    p.addGroup(u"Description"_s, FillPrimitive::FillByName, FillSource::ChosenDescription, 0,
        { u"bdesc"_s, u"WebsiteDescription"_s, u"submitdesc"_s, u"field-c751ae200c374a1"_s,
            u"f_description"_s, u"queue[description]"_s, u"META_DESCRIPTION"_s, u"site_description"_s,
            u"descriptions"_s, u"desc"_s, u"DESCRIPTION"_s, u"_u401760756661566442"_s,
            u"field-c751ae200c374a1"_s, u"description"_s, u"comments"_s });
    p.addGroup(u"E-mail"_s, FillPrimitive::FillByName, FillSource::AuthorEmail, 0,
        { u"bemail"_s, u"YourEmail"_s, u"submitemail"_s, u"f_email"_s, u"from"_s, u"text-4e235c0704559"_s,
            u"emailid"_s, u"ctl00$mainbody$sitecontact"_s, u"email"_s, u"email_from"_s, u"queue[email]"_s,
            u"OWNER_EMAIL"_s, u"txtEmail"_s, u"Email:"_s, u"sEMAIL"_s, u"emailaddress"_s });
    p.addGroup(u"Feed address"_s, FillPrimitive::FillByName, FillSource::FeedUrl, 0,
        { u"rssfeedurl"_s, u"rss"_s, u"suggested_url"_s, u"RSS_FEED"_s, u"feed"_s, u"optional"_s, u"body"_s,
            u"xmlUrl"_s, u"RSS Feed"_s, u"url"_s, u"url_rss"_s, u"feedurl"_s, u"sURL"_s, u"txtFeedUrl"_s,
            u"rssurl"_s, u"feed-url"_s, u"text-4e235b8ad3a34"_s, u"_u122369102958676345"_s, u"input[url]"_s,
            u"rss_url"_s, u"template$m_RSSURL"_s });
    p.addGroup(u"Keywords"_s, FillPrimitive::FillByName, FillSource::FeedKeys, 0,
        { u"keywords1"_s, u"keywords"_s, u"key"_s, u"keyword"_s, u"tag"_s, u"tag"_s, u"META_KEYWORDS"_s });
    return plan;
}

// No list sources are set, so nothing is drawn for this plan. Every step reads PadUrl.
FillPlan BuildPadPlan()
{
    FillPlan plan;
    plan.id = u"pad"_s;
    plan.projectSource = u"Product"_s;
    PlanBuilder p { plan };
    p.addGroup(u"PAD address"_s, FillPrimitive::FillByName, FillSource::PadUrl, 0,
        { u"padurl"_s, u"VendorSoftware[padUrl]"_s, u"template$m_PADURL"_s, u"xmlpath"_s, u"pad_url"_s,
            u"pad-url"_s, u"txt_PadUrl"_s, u"Software Title"_s, u"pname"_s, u"padFile"_s, u"url"_s, u"pad"_s,
            u"module_catalog_form_submit_software_pad_1_pad_ur"_s,
            u"module_catalog_form_submit_software_pad_1_pad_url"_s, u"xmlurl"_s, u"xmlpad"_s,
            u"Submit_PAD_Url"_s, u"LOAD_PAD_URL"_s, u"subject"_s, u"urlpad"_s, u"url_pad"_s,
            u"edt_pad_location"_s, u"PAD_File_URL"_s, u"TextBox1"_s, u"padfile"_s, u"file"_s, u"mypady"_s,
            u"notes"_s, u"pad_location"_s, u"txtLinkBackUrl"_s, u"linkbackurl"_s, u"linkurl"_s, u"linkto"_s,
            u"LinkBackUrl"_s, u"linkus"_s, u"pad_backlink"_s, u"link"_s, u"email"_s });
    return plan;
}

// projectSource stays empty, so this plan runs without an open profile. Its only group fills
// address fields from SubmitAddress.
FillPlan BuildEnginePlan()
{
    FillPlan plan;
    plan.id = u"engine"_s;
    PlanBuilder p { plan };
    p.addGroup(u"Address"_s, FillPrimitive::FillByName, FillSource::SubmitAddress, 0,
        { u"url"_s, u"site_url"_s, u"submit_website__url"_s });
    return plan;
}

} // namespace

// Plans are told apart by their id string, not by their address, so a copied plan gets the same
// meanings. An unknown id gives an empty list, and smart fill then has nothing to recognise.
QList<SmartMeaning> SmartMeanings(const FillPlan& plan)
{
    const auto S = [](const char16_t* source) { return QString::fromUtf16(source); };
    // In this list "phone" and "city" take sources that the plan's own steps also fill, so smart
    // fill and the fixed plan can both write those fields.
    if (plan.id == u"website"_s)
        return { { u"title"_s, S(FillSource::ChosenTitle) }, { u"url"_s, S(FillSource::WebsiteUrl) },
            { u"description"_s, S(FillSource::ChosenDescription) },
            { u"keywords"_s, S(FillSource::WebsiteKeywords) }, { u"name"_s, S(FillSource::AuthorName) },
            { u"email"_s, S(FillSource::AuthorEmail) }, { u"phone"_s, S(FillSource::AuthorPhone) },
            { u"city"_s, S(FillSource::AuthorCity) }, { u"thumbnail"_s, S(FillSource::ExtraThumbnail) },
            { u"feedTitle"_s, S(FillSource::ExtraRssTitle) },
            { u"feedUrl"_s, S(FillSource::ExtraRSSAdress) } };
    // FeedTitle appears under both "title" and "feedTitle". A lookup by meaning finds either one,
    // but a lookup by source finds only the first.
    if (plan.id == u"feed"_s)
        return { { u"title"_s, S(FillSource::FeedTitle) }, { u"feedTitle"_s, S(FillSource::FeedTitle) },
            { u"feedUrl"_s, S(FillSource::FeedUrl) }, { u"url"_s, S(FillSource::WebsiteUrl) },
            { u"description"_s, S(FillSource::ChosenDescription) },
            { u"keywords"_s, S(FillSource::FeedKeys) }, { u"name"_s, S(FillSource::FeedAuthor) },
            { u"email"_s, S(FillSource::AuthorEmail) } };
    if (plan.id == u"pad"_s)
        return { { u"padUrl"_s, S(FillSource::PadUrl) }, { u"email"_s, S(FillSource::ContactEmail) },
            { u"backlink"_s, S(FillSource::LinkBackUrl) } };
    if (plan.id == u"engine"_s)
        return { { u"url"_s, S(FillSource::SubmitAddress) } };
    return {};
}

QString StepMeaning(const FillPlan& plan, const FillStep& step)
{
    // The list is rebuilt on every call and searched in order, so the first meaning with that
    // source wins. A feed step reading FeedTitle gets "title", never "feedTitle".
    for (const SmartMeaning& m : SmartMeanings(plan))
        if (m.source == step.source)
            return m.meaning;
    return {};
}

bool FillPlan::usesSource(const QString& source) const
{
    for (const FillStep& step : steps)
        if (step.source == source)
            return true;
    return false;
}

int FillPlan::countSteps(FillPrimitive primitive) const
{
    int n = 0;
    // The comparison converts to 0 or 1, so n counts the steps whose primitive matches.
    for (const FillStep& step : steps)
        n += step.primitive == primitive;
    return n;
}

const FillPlan& WebsiteFillPlan()
{
    // The plan is built once on first use and lives to the end of the program. That is why the
    // references and pointers handed out here stay valid.
    static const FillPlan plan = BuildWebsitePlan();
    return plan;
}

const FillPlan& FeedFillPlan()
{
    static const FillPlan plan = BuildFeedPlan();
    return plan;
}

const FillPlan& PadFillPlan()
{
    static const FillPlan plan = BuildPadPlan();
    return plan;
}

const FillPlan& EngineFillPlan()
{
    static const FillPlan plan = BuildEnginePlan();
    return plan;
}

const FillPlan* FillPlanById(const QString& id)
{
    // The plans are searched in a fixed order, so the first call builds all four plans up to the
    // one that matches.
    for (const FillPlan* plan : { &WebsiteFillPlan(), &FeedFillPlan(), &PadFillPlan(), &EngineFillPlan() })
        if (plan->id == id)
            return plan;
    return nullptr;
}

QString FillPrimitiveName(FillPrimitive primitive)
{
    switch (primitive) {
    case FillPrimitive::FillByName:
        return u"FillByName"_s;
    case FillPrimitive::FillFormInput:
        return u"FillFormInput"_s;
    case FillPrimitive::FillTextAreas:
        return u"FillTextAreas"_s;
    }
    // Reached only for a value outside the enum's three members; such a value gives an empty name.
    return {};
}

QJsonObject FillRequest(const FillPlan& plan, const FillValues& values, const FillOptions& options)
{
    QJsonArray steps;
    // Steps go out in plan order, one object each. The page sees them in the same order that the
    // builders added them.
    for (const FillStep& step : plan.steps) {
        // QHash::value returns an empty string for a source missing from the map, so the step is
        // still sent, with an empty value.
        QJsonObject o { { u"primitive"_s, FillPrimitiveName(step.primitive) }, { u"name"_s, step.name },
            { u"value"_s, values.value(step.source) }, { u"form"_s, step.formIndex },
            { u"source"_s, step.source } };
        // A step whose source has no meaning in this plan still gets a "meaning" key, holding an
        // empty string.
        if (options.smart)
            o.insert(u"meaning"_s, StepMeaning(plan, step));
        steps.append(o);
    }
    QJsonObject request { { u"steps"_s, steps } };
    QJsonObject lists;
    // Lists are keyed by the chosen-title and chosen-description source names. An empty list is
    // left out, but "lists" is always inserted, even as an empty object.
    if (!options.titles.isEmpty())
        lists.insert(QString::fromUtf16(FillSource::ChosenTitle), QJsonArray::fromStringList(options.titles));
    if (!options.descriptions.isEmpty())
        lists.insert(QString::fromUtf16(FillSource::ChosenDescription),
            QJsonArray::fromStringList(options.descriptions));
    request.insert(u"lists"_s, lists);
    if (options.smart) {
        QJsonObject meaningValues, sources;
        // Values and sources are keyed by meaning. In the feed plan "title" and "feedTitle" both
        // carry the FeedTitle text, and a source missing from the map gives an empty value.
        for (const SmartMeaning& m : SmartMeanings(plan)) {
            meaningValues.insert(m.meaning, values.value(m.source));
            sources.insert(m.meaning, m.source);
        }
        request.insert(u"smart"_s,
            QJsonObject {
                { u"values"_s, meaningValues }, { u"sources"_s, sources }, { u"plan"_s, plan.id } });
    }
    return request;
}

quint32 ClockSeed()
{
    // The two clock counts are combined with XOR and cut down to 32 bits. Calls made close
    // together still get different seeds, but no seed can be predicted, so a repeatable draw needs
    // a seed passed in directly.
    return quint32(std::chrono::steady_clock::now().time_since_epoch().count()
        ^ std::chrono::system_clock::now().time_since_epoch().count());
}

// Draws in a fixed order, title first. A plan without ChosenTitle leaves the generator unused for
// the title, so the same seed can give a different description than it would for a plan that draws
// a title. Example: with three descriptions and no title draw, the result is 0, 1 or 2.
FillDraw DrawFillEntries(const FillPlan& plan, const FillProfile& profile, quint32 seed)
{
    std::mt19937 rng(seed);
    // An empty list gives -1 without using the generator. Any count above zero maps to an index
    // from 0 to count - 1.
    const auto draw = [&rng](qsizetype count) {
        if (count <= 0)
            return -1;
        // Closed range: the last entry is as likely as any other.
        return std::uniform_int_distribution<int>(0, int(count) - 1)(rng);
    };
    FillDraw result;
    // The draw depends on whether the plan's steps read the chosen source, not on the plan's list
    // source names.
    if (plan.usesSource(QString::fromUtf16(FillSource::ChosenTitle)))
        result.title = draw(profile.titles.size());
    if (plan.usesSource(QString::fromUtf16(FillSource::ChosenDescription)))
        result.description = draw(profile.descriptions.size());
    return result;
}

} // namespace velmora
