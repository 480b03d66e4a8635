/*
 * Writes the HTML fragments that the sub-pages share. Each is a function-local static PageLines,
 * built once and then written into the PageWriter through PageLines::Write. Where pages differ by
 * a line, the function holds every variant and picks one by its SubPage argument. Tags open in one
 * fragment and close in another: WriteSubPageHead leaves the HEAD open for WriteSubPageStyle,
 * which closes it and opens the body; WriteSubPageFrame leaves tables open; WriteContactBlock ends
 * the page. A page must therefore call them in that order. Braced names such as {PageTitle} stay
 * in the lines as placeholders for the writer to fill.
 */
#include "site/fragments.h"

#include "platform/fs.h"
#include "platform/text.h"
#include "site/site_rules.h"

namespace domicra::site {

// Returns a reference to a function-local static, so every caller shares one object. The language
// builds it only once, on the first call, even across threads. It is its own function so that any
// page can write the same keywords line.
const PageLines& KeywordsMeta() {
  // clang-format off
  static const PageLines k{
      "<META content=\"realestate, real estate, homes, realtor, realty, home listings, mls listings, property, properties, Property for Sale, Homes for Sale, Phoenix, Scottsdale, Prescott, Fountain Hills, Glendale, Palm Springs, Carmel, San Jose, Pleasanton, Silicon Valley, Santa Rosa, Saratoga, Carlsbad, Mountain View, San Ramon, Laguna Hills, Los Gatos, Escondido, Contra Costa, San Diego, Boise, Sun Valley, Lewiston, Couer d'Alene, Kalispell, Lake Tahoe, Whistler, Medford, Ashland, Grants Pass, Eugene, Salem, Bend, Portland, Vancouver, Lincoln City, Astoria, Spokane, Walla Walla, Tri-Cities, Olympia, Tacoma, Puyallup, Renton, Burien, Seattle, Federal Way, Kirkland, Sequim, Everett, Edmonds, Bellingham, Yakima, Mercer Island, Redmond, Issaquah, Kent, Whidbey, Bothell, Monroe\" name=Keywords>",
  };
  // clang-format on
  return k;
}

// Writes five lines in a fixed order: title and robots, content type, description, then keywords.
// Only the content type varies: Realtor takes the variant without the leading space, and every
// other SubPage takes the spaced one. The HEAD it opens is left open for WriteSubPageStyle to
// close, so that call must come next.
void WriteSubPageHead(PageWriter& w, SubPage page) {
  // clang-format off
  static const PageLines titleAndRobots{
      "<HEAD><TITLE>{PageTitle}</TITLE>",
      "<META content=index,follow name=robots>",
  };
  // clang-format on
  // clang-format off
  static const PageLines contentType{
      " <META content=\"text/html; charset=iso-8859-1\" http-equiv=Content-Type>",
  };
  // clang-format on
  // clang-format off
  static const PageLines description{
      "<META content=\"Real Estate virtual tours\" name=Description>",
  };
  // clang-format on
  // The realtor page writes the content type without the leading space.
  // clang-format off
  static const PageLines realtorContentType{
      "<META content=\"text/html; charset=iso-8859-1\" http-equiv=Content-Type>",
  };
  // clang-format on
  titleAndRobots.Write(w);
  (page == SubPage::Realtor ? realtorContentType : contentType).Write(w);
  description.Write(w);
  KeywordsMeta().Write(w);
}

// Closes the HEAD that WriteSubPageHead opened and opens the HTML body. It must therefore follow
// that call and come before any body fragment. It is the only block in this file built with
// BlockKind::Verbatim.
void WriteSubPageStyle(PageWriter& w) {
  // clang-format off
  static const PageLines k{{
      "<!-- **************************** -->",
      "   <style type=\"text/css\">",
      "     .arial-small    { Font-family: Arial, Verdana, Helvetica, Sans-Serif; Font-Size:  8pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "     .arial-medium   { Font-family: Arial, Verdana, Helvetica, Sans-Serif; Font-Size: 10pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "     .arial-large    { Font-family: Arial, Verdana, Helvetica, Sans-Serif; Font-Size: 14pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "     .times-small    { Font-family: Times New Roman, Times;                Font-Size:  9pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "     .times-medium   { Font-family: Times New Roman, Times;                Font-Size: 11pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "     .times-large    { Font-family: Times New Roman, Times;                Font-Size: 16pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "     .verdana-small  { Font-family: Verdana, Arial, Helvetica, Sans-Serif; Font-Size:  8pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "     .verdana-medium { Font-family: Verdana, Arial, Helvetica, Sans-Serif; Font-Size: 10pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "     .verdana-large  { Font-family: Verdana, Arial, Helvetica, Sans-Serif; Font-Size: 14pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "     .submitbutton   { Font-family: Times New Roman, Times;                Font-Size: 10pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "     .subheadtext_dark { FONT-WEIGHT: bold; FONT-SIZE: 15px; COLOR: #000000; FONT-FAMILY: Verdana, Arial, Helvetica, sans-serif}",
      "     UNKNOWN {PADDING-RIGHT: 0px; PADDING-LEFT: 0px; FONT-SIZE: 11px; PADDING-BOTTOM: 0px; MARGIN: 0px; COLOR: #000000; LINE-HEIGHT: 130%; PADDING-TOP: 0px; FONT-FAMILY: \"Lucida Grande\", Verdana, Arial, Helvetica, sans-serif; BACKGROUND-COLOR: #ffffff}",
      "     P {FONT-SIZE: 12px; COLOR: #000000; LINE-HEIGHT: 130%; FONT-FAMILY: \"Lucida Grande\", Verdana, Arial, Helvetica, sans-serif}",
      "     TD {FONT-SIZE: 12px; COLOR: #000000; LINE-HEIGHT: 130%; FONT-FAMILY: \"Lucida Grande\", Verdana, Arial, Helvetica, sans-serif}",
      "     DIV {FONT-SIZE: 11px; COLOR: #000000; LINE-HEIGHT: 130%; FONT-FAMILY: \"Lucida Grande\", Verdana, Arial, Helvetica, sans-serif}",
      "     A:link {COLOR: blue; TEXT-DECORATION: underline}",
      "     A:hover {COLOR: red; TEXT-DECORATION: underline}",
      "     .prp {PADDING-RIGHT: 17px; PADDING-LEFT: 17px; PADDING-BOTTOM: 17px; LINE-HEIGHT: 150%; PADDING-TOP: 17px}",
      "   </style>",
      "</HEAD>",
      "<!-- ***************************************************************** -->",
      "<HTML><BODY>",
  }, BlockKind::Verbatim};
  // clang-format on
  k.Write(w);
}

// Both nested tables open and close within this fragment, so it does not change the balance of
// open tags around it. {RE_AGENT_WEBPAGE} is the placeholder for the logo's link target; the two
// pictures are fixed names under ImagexOut/.
void WriteSubPageBanner(PageWriter& w) {
  // clang-format off
  static const PageLines k{
      "   <TABLE align=center cellSpacing=0 cellPadding=1 width=680 bgColor=black border=0>",
      "     <TBODY>",
      "     <TR><TD>",
      "     <TABLE cellSpacing=0 cellPadding=0 width=680 border=0>",
      "           <TBODY>",
      "           <TR><TD>",
      "           <TD><A href=\"{RE_AGENT_WEBPAGE}\"><IMG src=\"ImagexOut/qv_logo.gif\" width=230 height=80 border=0></A></TD>",
      "           <TD><IMG src=\"ImagexOut/qv_head.gif\" width=450 height=80 border=0></TD>",
      "           </TD></TR></TBODY></TABLE>",
      "           </TD></TR></TBODY></TABLE>",
  };
  // clang-format on
  k.Write(w);
}

// Opens three nested tables, the middle one coloured through the {PageBgColor} placeholder, and
// leaves all three open along with the innermost cell, where the page's content goes. Their
// closing lines come later, among them those in WriteContactBlock, so adding or removing a tag
// here means changing those closings too.
void WriteSubPageFrame(PageWriter& w) {
  // clang-format off
  static const PageLines k{
      "<TABLE align=center cellSpacing=0 cellPadding=1 width=680 bgColor=black border=0>",
      "  <TBODY><TR><TD>",
      "      <TABLE cellSpacing=0 cellPadding=0 width=680 bgColor={PageBgColor} border=0>",
      "        <TBODY><TR>",
      "          <TD vAlign=top width=10 bgColor=#0090ff><BR></TD>",
      "          <TD width=1 bgColor=black><IMG height=1 src=\"ImagexOut/line.gif\" width=1 border=0></TD>",
      "          <TD vAlign=top width=443>",
      "            <TABLE cellSpacing=0 cellPadding=15 width=656 border=0>",
      "              <TBODY><TR><TD>",
  };
  // clang-format on
  k.Write(w);
}

// Writes four blocks in order, two of them chosen by page. Realtor takes the less indented TBODY
// line and the plain end. Gallery takes the plain TBODY and the end line with the extra row and
// cell closings. Calculator, Area and Plan take the plain form of both.
void WritePropertySummary(PageWriter& w, SubPage page) {
  // clang-format off
  static const PageLines tableStart{
      "                     <TABLE cellSpacing=0 cellPadding=0 width=\"98%\" border=0>",
  };
  // clang-format on
  // clang-format off
  static const PageLines tableBody{
      "                       <TBODY>",
  };
  // clang-format on
  // clang-format off
  static const PageLines pictureHeadingAndFacts{
      "                       <TR vAlign=top>",
      "                         <TD vAlign=top width=392 rowSpan=4>",
      "                           <TABLE cellSpacing=0 cellPadding=0 border=0>",
      "                             <TBODY><TR>",
      "                             <TD><IMG src=\"ImagexOut/title.{ext RE_OBJECT_TITLEIMAGE}\" width=400 border=1>",
      "                             </TD></TR></TBODY></TABLE></TD>",
      "                         <TD align=middle>",
      "                           <TABLE cellSpacing=0 cellPadding=0 border=0>",
      "                             <TBODY><TR>",
      "                               <TD align=middle><B>{PageHeading}</B><BR>",
      "                               </TD></TR></TBODY></TABLE></TD></TR>",
      "                       <TR><TD align=middle>",
      "                       <TABLE cellSpacing=4 cellPadding=0 border=0>",
      "                       <TBODY><TR>",
      "                       <TD><IMG height=25 src=\"ImagexOut/qv_home.gif\" width=25 border=0></TD>",
      "                       <TD><A href=\"{MainPageName}\">Return to Home</A>",
      "                       </TD></TR></TBODY></TABLE></TD></TR>",
      "                       <TR><TD class=prp vAlign=top align=middle>",
      "                       <TABLE cellSpacing=0 cellPadding=0 width=\"100%\" border=0>",
      "                       <TBODY>",
      "                       <TR><TD><B>Price:</B></TD>",
      "                       <TD noWrap align=right>${RE_OBJECT_PRICE}</TD></TR>",
      "                       <TR><TD><B>{RE_OBJECT_MLS_NAME}:</B></TD>",
      "                       <TD align=right>{RE_OBJECT_MLS}</TD></TR>",
      "                       <TR><TD><B>Year Built:</B></TD>",
      "                       <TD align=right>{RE_OBJECT_YEAR_BUILD}</TD></TR>",
      "                       <TR><TD><B>{RE_OBJECT_LOTSIZE_NAME}:</B></TD>",
      "                       <TD align=right>{RE_OBJECT_LOTSIZE}</TD></TR>",
      "                       <TR><TD><B>{RE_OBJECT_BEDROOMS_NAME}:</B></TD>",
      "                       <TD align=right>{RE_OBJECT_BEDROOMS}</TD></TR>",
      "                       <TR><TD><B>{RE_OBJECT_BATHROOMS_NAME}:</B></TD>",
      "                       <TD align=right>{RE_OBJECT_BATHROOMS}</TD></TR>",
      "                       <!-- ********************************** -->",
      "                       <TR><TD><STRONG>Status:</STRONG></TD>",
      "                       <TD align=right>Active</TD></TR>",
      "                       <!-- ********************************** -->",
      "                       <TR><TD colSpan=2><BR></TD></TR>",
      "                       <TR><TD align=middle colSpan=2>{RE_OBJECT_ADDRESS}</TD></TR>",
      "                       <TR><TD align=middle colSpan=2><BR>",
      "                       <IMG src=\"ImagexOut/qv_prop.gif\" width=100>",
  };
  // clang-format on
  // clang-format off
  static const PageLines tableEnd{
      "                       <BR></TD></TR></TBODY></TABLE></TD></TR></TBODY></TABLE><BR>",
  };
  // clang-format on
  // The realtor and gallery pages differ in two lines.
  // clang-format off
  static const PageLines realtorTableBody{
      "                     <TBODY>",
  };
  // clang-format on
  // clang-format off
  static const PageLines galleryTableEnd{
      "                       <BR></TD></TR></TBODY></TABLE></TD></TR></TBODY></TABLE><BR></tr></td>",
  };
  // clang-format on
  tableStart.Write(w);
  (page == SubPage::Realtor ? realtorTableBody : tableBody).Write(w);
  pictureHeadingAndFacts.Write(w);
  (page == SubPage::Gallery ? galleryTableEnd : tableEnd).Write(w);
}

// Prefers what the run recorded. When the writer's values carry picturesPresent, the field's
// position in kImageSlotFields picks the flag: for the field at index 2 the answer is
// (*picturesPresent)[2], and the disk is not touched. A field that is not among the slots, or a
// writer without recorded flags, falls through to looking for the file now.
bool PicturePresent(const PageWriter& w, FieldId field) {
  if (w.values.picturesPresent) {
    for (size_t i = 0; i < kImageSlotFields.size(); ++i)
      if (kImageSlotFields[i] == field) return (*w.values.picturesPresent)[i];
  }
  // The listing holds the picture as project text; PathOfProjectText turns it into a path for
  // PictureExists to check.
  return PictureExists(fs::PathOfProjectText(w.listing[field]));
}

// Buttons go out in a fixed order, each skipped on its own page. Area and Plan also need their
// picture, checked through PicturePresent. The virtual tour has no SubPage, so its button depends
// only on the listing. Example: a Gallery page with an area picture, no plan picture and a virtual
// tour value of 0 gets the calculator, realtor and area buttons.
void WriteSubPageNavRow(PageWriter& w, SubPage page) {
  // clang-format off
  static const PageLines rowStart{
      "          <TR><TD bgColor=#000000><IMG height=1 src=\"ImagexOut/line.gif\" WIDTH=1></TD></TR>",
      "          <TR><TD align=\"center\">",
  };
  // clang-format on
  // clang-format off
  static const PageLines galleryButton{
      "              <A href=\"_gallery.html\"><IMG height=36 WIDTH=124 border=0 src=\"ImagexOut/m_gallery.gif\"></A>",
  };
  // clang-format on
  // clang-format off
  static const PageLines calculatorButton{
      "              <A href=\"_calculator.html\"><IMG height=36 WIDTH=124 border=0 src=\"ImagexOut/m_calculator.gif\"></A>",
  };
  // clang-format on
  // clang-format off
  static const PageLines realtorButton{
      "              <A href=\"_realtor.html\"><IMG height=36 WIDTH=124 border=0 src=\"ImagexOut/m_realtor.gif\"></A>",
  };
  // clang-format on
  // clang-format off
  static const PageLines areaButton{
      "              <A href=\"_area.html\"><IMG height=36 WIDTH=124 border=0 src=\"ImagexOut/m_area.gif\"></A>",
  };
  // clang-format on
  // clang-format off
  static const PageLines planButton{
      "              <A href=\"_plan.html\"><IMG height=36 width=124 border=0 src=\"ImagexOut/m_plan.gif\"></A>",
  };
  // clang-format on
  // clang-format off
  static const PageLines virtualTourButton{
      "              <A href=\"_virtual_tour.html\"><IMG height=36 WIDTH=124 border=0 src=\"ImagexOut/m_virtual_tour.gif\"></A>",
  };
  // clang-format on
  // clang-format off
  static const PageLines rowEnd{
      "          </TD></TR>",
      "          <TR><TD bgColor=#000000><IMG height=1 src=\"ImagexOut/line.gif\" WIDTH=1></TD></TR>",
      "          <TR><TD><br></TD></TR>",
  };
  // clang-format on
  const Listing& l = w.listing;
  rowStart.Write(w);
  // Each of the first three buttons is left out only on its own page, so a Calculator page still
  // shows the gallery and realtor buttons.
  if (page != SubPage::Gallery) galleryButton.Write(w);
  if (page != SubPage::Calculator) calculatorButton.Write(w);
  if (page != SubPage::Realtor) realtorButton.Write(w);
  if (page != SubPage::Area && PicturePresent(w, RE_OBJECT_AREA)) areaButton.Write(w);
  if (page != SubPage::Plan && PicturePresent(w, RE_OBJECT_PLAN)) planButton.Write(w);
  // Any nonzero decimal value of RE_VIRTUAL_TOUR shows the button, on every page.
  if (DecimalValue(l[RE_VIRTUAL_TOUR]) != 0) virtualTourButton.Write(w);
  rowEnd.Write(w);
}

// Ends the page with </BODY></HTML>, so it must be the last fragment a page writes. The mail block
// closes three tables and the frame end closes one more; the Realtor variant adds a closing </TR>
// to that line. The mail address comes from the {trim RE_AGENT_EMAIL} placeholder.
void WriteContactBlock(PageWriter& w, SubPage page) {
  // clang-format off
  static const PageLines mailLinkAndTables{
      "                    <TR><TD class=subheadtext_dark><B>Contact our Real Estate company </B></TD></TR>",
      "                    <TR><TD bgColor=#FF0000><IMG height=1 src=\"ImagexOut/line.gif\" width=1></TD></TR>",
      "                    <TR><TD vAlign=top><A href=\"mailto:{trim RE_AGENT_EMAIL}\"><STRONG>Request more information</STRONG></A>",
      "                     send free email for Real Estate Agent.",
      "                  </TD></TR></TBODY></TABLE>",
      "                  </DIV>",
      "                  </TD></TR></TBODY></TABLE>",
      "                  </TD></TR></TBODY></TABLE>",
  };
  // clang-format on
  // clang-format off
  static const PageLines frameEnd{
      "                  </TD></TR></TBODY></TABLE>",
  };
  // clang-format on
  // clang-format off
  static const PageLines pageEnd{
      "<br><br>",
      "</BODY></HTML>",
  };
  // clang-format on
  // clang-format off
  static const PageLines realtorFrameEnd{
      "                  </TD></TR></TBODY></TABLE></TR>",
  };
  // clang-format on
  mailLinkAndTables.Write(w);
  (page == SubPage::Realtor ? realtorFrameEnd : frameEnd).Write(w);
  pageEnd.Write(w);
}

// Writes the heading, one of three empty-row variants, and then the tables that hold the sections.
// Area and Plan each get their own indentation of the empty row; every other SubPage gets the
// default. The two outer tables that pictureTables opens stay open for the picture sections and
// the page to fill and close.
void WriteGalleryHeading(PageWriter& w, SubPage page) {
  // clang-format off
  static const PageLines heading{
      "          <TABLE cellSpacing=0 cellPadding=0 width=\"100%\" border=0>",
      "          <TBODY><TR>",
      "                    <TD class=subheadtext_dark colSpan=3><BR><I><B>Gallery</B></I> </SPAN></TD></TR>",
      "                    <TR>",
      "                    <TD bgColor=#0000FF colSpan=3><IMG height=1 src=\"ImagexOut/line.gif\" width=1></TD></TR>",
      "                    <TR><TD align=middle colSpan=3>",
      "                        <TABLE cellSpacing=10 cellPadding=0 border=0>",
  };
  // clang-format on
  // clang-format off
  static const PageLines emptyRow{
      "                         <TBODY><TR></TR>",
      "                    </TBODY></TABLE></TD></TR></TBODY></TABLE>",
  };
  // clang-format on
  // clang-format off
  static const PageLines pictureTables{
      "                  <TABLE cellSpacing=0 cellPadding=0 width=\"100%\" border=0>",
      "                  <TBODY>",
      "                  <TABLE cellSpacing=0 cellPadding=0 width=\"100%\" border=0>",
      "                  <TBODY>",
      " <TD colSpan=3><TABLE border=0 cellPadding=15 cellSpacing=0 WIDTH=\"640\">",
      " <TBODY><TR><TD WIDTH=\"60%\">",
      "</TD>",
      " <TD align=RIGHT vAlign=bottom WIDTH=\"40%\">",
      " </TD></TR></TBODY></TABLE></TD>",
  };
  // clang-format on
  // The empty row is indented differently on each page that carries the heading.
  // clang-format off
  static const PageLines areaEmptyRow{
      "                        <TBODY><TR></TR>",
      "                        </TBODY></TABLE></TD></TR></TBODY></TABLE>",
  };
  // clang-format on
  // clang-format off
  static const PageLines planEmptyRow{
      "                         <TBODY><TR></TR>",
      "                         </TBODY></TABLE></TD></TR></TBODY></TABLE>",
  };
  // clang-format on
  heading.Write(w);
  if (page == SubPage::Area)
    areaEmptyRow.Write(w);
  else if (page == SubPage::Plan)
    planEmptyRow.Write(w);
  else
    emptyRow.Write(w);
  pictureTables.Write(w);
}

// Reads {SectionHeading}, {SectionPicture} and {SectionComment} from the writer's section values,
// so the caller must set them before each call. Each call opens its own table and closes it at the
// end of pictureAndComment, so sections can be written one after another. rowOnTwoLines changes
// only how the row and cell open: false writes <TR><TD> on one line, true writes <TR> and <TD> on
// two.
void WritePictureSection(PageWriter& w, bool rowOnTwoLines) {
  // clang-format off
  static const PageLines headingRows{
      "      <TABLE cellSpacing=0 cellPadding=2 width=630 border=0>",
      "        <TBODY>",
      "         <TR><TD bgColor=#99CCCC colSpan=3><IMG height=1 src=\"ImagexOut/line.gif\" width=1></TD></TR>",
      "         <TR><TD bgColor=#55AAAC><SPAN class=subheadtext_dark>{SectionHeading}</SPAN></TD></TR>",
      "         <TR><TD bgColor=#99CCCC colSpan=3><IMG height=1 src=\"ImagexOut/line.gif\" width=1></TD></TR>",
  };
  // clang-format on
  // clang-format off
  static const PageLines pictureRow{
      "         <TR><TD>",
  };
  // clang-format on
  // clang-format off
  static const PageLines pictureAndComment{
      "                  <center>",
      "                  <br>",
      "                  <img src=\"ImagexOut/{SectionPicture}\" width=\"500\"  border=\"1\">",
      "                  <br><br>",
      "                  </center>{SectionComment}",
      "          <br><br></TD></TR>",
      "          <TD></TD></TR></TBODY></TABLE>",
  };
  // clang-format on
  // clang-format off
  static const PageLines twoLineRow{
      "        <TR>",
      "          <TD>",
  };
  // clang-format on
  headingRows.Write(w);
  (rowOnTwoLines ? twoLineRow : pictureRow).Write(w);
  pictureAndComment.Write(w);
}

}  // namespace domicra::site
