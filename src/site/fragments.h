// Page fragments that several pages repeat, with the lines in which a page differs.
#pragma once

#include "site/page_text.h"

namespace domicra::site {

enum class SubPage { Calculator, Realtor, Gallery, Area, Plan };

// The keywords line of every page.
const PageLines& KeywordsMeta();

// The first five lines of a sub-page; {PageTitle} comes from the writer's values.
void WriteSubPageHead(PageWriter& w, SubPage page);
// The style sheet of the realtor, gallery, area and plan pages.
void WriteSubPageStyle(PageWriter& w);
// The header with the logo and the head picture.
void WriteSubPageBanner(PageWriter& w);
// The opening of the coloured content frame (realtor, gallery, area and plan pages).
void WriteSubPageFrame(PageWriter& w);
// Title picture, page heading, link home and key facts; {PageHeading} from the writer's values.
void WritePropertySummary(PageWriter& w, SubPage page);
// The navigation buttons without the page's own; area, plan and virtual tour under their tests.
void WriteSubPageNavRow(PageWriter& w, SubPage page);

// Whether the picture in the field (one of kImageSlotFields) exists, as the run found it, or as
// PictureExists finds it now when the run has not looked.
bool PicturePresent(const PageWriter& w, FieldId field);
// The mail link and the end of the page (not the calculator's, which is indented differently).
void WriteContactBlock(PageWriter& w, SubPage page);
// The "Gallery" sub-heading and the tables that hold the picture sections.
void WriteGalleryHeading(PageWriter& w, SubPage page);
// One titled picture from the writer's section values; the gallery's area section opens its
// row and cell on two lines.
void WritePictureSection(PageWriter& w, bool rowOnTwoLines);

}  // namespace domicra::site
