/*
 * Builds the text of each listing page (main, calculator, realtor, gallery, and the area and plan
 * pages) into one string per page. Each function holds its fixed HTML as function-local static
 * PageLines blocks, parsed on first use, and writes them in page order through a PageWriter that
 * carries the output buffer, the listing and the site's page values. Shared parts such as head,
 * style, banner, frame, property summary, navigation row and contact block come from helper
 * writers called between those blocks. Sub-pages set their title and heading through Writer, and
 * the gallery and picture pages set the section values just before each picture section is
 * written.
 */
#include "site/pages.h"

#include <string_view>

#include "site/fragments.h"
#include "site/site_rules.h"

namespace domicra::site {

namespace {

// Starts from a copy of the site's page values and sets this page's title and heading; heading
// defaults to empty, and the area and plan pages leave it so. The writer refers to out and
// listing, so both must outlive it.
PageWriter Writer(std::string& out, const Listing& listing, const PageValues& site, std::string_view title,
                  std::string_view heading = {}) {
  PageWriter w{out, listing, site};
  w.values.pageTitle = title;
  w.values.pageHeading = heading;
  return w;
}

// The five lines that open the picture pages (area and plan).
const PageLines& PicturePageOpening() {
  // clang-format off
  static const PageLines k{
      "                  <BR><DIV align=center>",
      "                  <TABLE cellSpacing=0 cellPadding=0 width=\"100%\" border=0>",
      "                    <TBODY>",
      "                    <TR><TD align=middle>",
      "                    <TABLE cellSpacing=4 cellPadding=0 border=0>",
  };
  // clang-format on
  return k;
}

}  // namespace

// Writes the main page in three blocks around the keyword meta. The listing is changed here: each
// label in kMainPageDefaultLabels that is empty or only spaces gets its default label from Info.
// This happens after the top block is written and before the rest, so only the rest's insertions,
// and anything written later from the same listing, see the defaults.
void MainPageText(std::string& out, Listing& listing, const PageValues& site) {
  // clang-format off
  static const PageLines head{
      " <HTML><HEAD><TITLE>Real Estate</TITLE>",
      " <META content=index,follow NAME=robots>",
      " <META content=\"text/html; charset=iso-8859-1\" http-equiv=Content-Type>",
      " <META content=\"Largest Real Estate database of property for sale and rent in the US indcluding panoramic virtual tours\" NAME=Description>",
  };
  // clang-format on
  // clang-format off
  static const PageLines top{
      " </HEAD>",
      " <BODY bgColor=#ffffff leftMargin=0 TEXT=#8800AA topMargin=0 marginheight=\"0\" marginwidth=\"0\">",
      "      <TABLE align=center cellSpacing=0 cellPadding=1 width=701 bgColor=black border=0>",
      "      <TBODY>",
      "      <TR><TD>",
      "      <TABLE cellSpacing=0 cellPadding=0 width=701 border=0>",
      "            <TBODY>",
      "            <TR><TD>",
      "            <TD><A href=\"{RE_AGENT_WEBPAGE}\"><IMG src=\"ImagexOut/qv_logo.gif\" width=240 height=80 border=0></A></TD>",
      "            <TD><IMG src=\"ImagexOut/qv_head.gif\" width=460 height=80 border=0></TD>",
      "            </TD></TR>",
      "            </TBODY></TABLE>",
      "      </TD></TR>",
      "      </TBODY></TABLE>",
      " <TABLE align=center bgcolor={PageBgColor} border=0 cellPadding=0 cellSpacing=0 WIDTH=700>",
      " <TBODY>",
      " <TR bgColor=#000000>",
      " <TD><IMG height=1 src=\"ImagexOut/line.gif\" width=1></TD>",
      " <TD><IMG height=1 src=\"ImagexOut/line.gif\" width=350></TD>",
      " <TD><IMG height=1 src=\"ImagexOut/line.gif\" width=1></TD>",
      " <TD><IMG height=1 src=\"ImagexOut/line.gif\" width=350></TD>",
      " <TD><IMG height=1 src=\"ImagexOut/line.gif\" width=1></TD></TR>",
      " <TR><TD bgColor=#000000><IMG height=\"100%\" src=\"ImagexOut/line.gif\" width=1></TD>",
      " <TD colSpan=3><TABLE border=0 cellPadding=15 cellSpacing=0 WIDTH=\"100%\">",
      " <TBODY><TR><TD align=middle>",
      " <P><FONT FACE=\"Times New Roman\" SIZE=4 COLOR=\"#000000\"><b><u> Realtor {RE_AGENT_NAME}</u></b></FONT><BR>",
      " <IMG border=0 src=\"ImagexOut/presenting.gif\"></P>",
      " <IMG border=1 src=\"ImagexOut/title.{ext RE_OBJECT_TITLEIMAGE}\" width=400>",
      " <FONT SIZE = 4 COLOR = #000000><BR><STRONG><b>{RE_OBJECT_PRICE}</b></STRONG>",
      " <BR>{RE_OBJECT_NAME}</FONT>",
      " </TD></TR></TBODY>",
      "<TR><TD align=\"center\">",
      "    <A href=\"_gallery.html\"><IMG height=39 width=141 border=0 src=\"ImagexOut/m_gallery.gif\"></A>",
      "    <A href=\"_calculator.html\"><IMG height=39 width=141 border=0 src=\"ImagexOut/m_calculator.gif\"></A>",
      "    <A href=\"_realtor.html\"><IMG height=39 width=141 border=0 src=\"ImagexOut/m_realtor.gif\"></A>",
      "    <A href=\"_virtual_tour.html\"><IMG height=39 width=141 border=0 src=\"ImagexOut/m_virtual_tour.gif\"></A>",
      "    <A href=\"_area.html\"><IMG height=39 width=141 border=0 src=\"ImagexOut/m_area.gif\"></A>",
      "    <A href=\"_plan.html\"><IMG height=39 width=141 border=0 src=\"ImagexOut/m_plan.gif\"></A>",
      "</TD></TR>",
      " </TABLE></TD>",
      " <TD bgColor=#000000><IMG height=\"100%\" src=\"ImagexOut/line.gif\" width=1></TD></TR>",
      " <TR bgColor=#000000><TD colSpan=5><IMG height=1 src=\"ImagexOut/line.gif\"  width=700></TD></TR>",
      " <TR vAlign=top><TD bgColor=#000000><IMG height=\"100%\" src=\"ImagexOut/line.gif\" width=1></TD>",
      " <TD><TABLE border=0 cellPadding=15 cellSpacing=0 WIDTH=345>",
      " <TBODY> <TR>",
  };
  // clang-format on
  // clang-format off
  static const PageLines rest{
      " <TD class=smalltext_dark vAlign=top><FONT size = 2>{RE_OBJECT_BEDROOMS} {trim RE_OBJECT_BEDROOMS_NAME} | {RE_OBJECT_BATHROOMS} {trim RE_OBJECT_BATHROOMS_NAME}<BR><B>Square Footage:</B> {RE_OBJECT_SQFT}<BR><B>{trim RE_OBJECT_MLS_NAME}</B> {RE_OBJECT_MLS}<BR><B> Year built</B>: {RE_OBJECT_YEAR_BUILD}<BR>{RE_OBJECT_TYPE}<BR><B>  Address</B><BR>{RE_OBJECT_ADDRESS}<BR><B> {RE_OBJECT_LOTSIZE_NAME}</B> {RE_OBJECT_LOTSIZE}<BR><B> {RE_OBJECT_SQFT_NAME}</B> {RE_OBJECT_SQFT}</TD></TR></TBODY></TABLE></TD>",
      " <TD bgColor=#000000><IMG height=\"100%\" src=\"ImagexOut/line.gif\" width=1></TD>",
      " <TD><TABLE border=0 cellPadding=15 cellSpacing=0 WIDTH=345>",
      " <TBODY><TR><TD class=smalltext_dark vAlign=top><FONT size = 2><B>{trim RE_OBJECT_FLOORS_NAME}</B> {RE_OBJECT_FLOORS}<BR><B> * Interior</B> {RE_OBJECT_INTERIOR}<BR><B>{trim RE_OBJECT_EXTERIOR_NAME}</B> {RE_OBJECT_EXTERIOR}<BR><B> * Site</B> {RE_OBJECT_SITE}<BR><B>{trim RE_OBJECT_FIREPLACE_NAME}</B> {RE_OBJECT_FIREPLACE} <B>, {trim RE_OBJECT_GARAGE_NAME}</B> {RE_OBJECT_GARAGE}<BR><B>{trim RE_OBJECT_ROOF_NAME}</B> {RE_OBJECT_ROOF}, <B>{trim RE_OBJECT_HEAT_NAME}</B> {RE_OBJECT_HEAT}<BR></TD></TR></TBODY></TABLE></TD>",
      " <TD bgColor=#000000><IMG height=\"100%\"  src=\"ImagexOut/line.gif\" width=1></TD></TR>",
      " <TR bgColor=#000000> <TD colSpan=5><IMG height=1 src=\"ImagexOut/line.gif\" width=700></TD></TR>",
      " <TR><TD bgColor=#000000><IMG height=\"100%\" src=\"ImagexOut/line.gif\" width=1></TD>",
      " <TD colSpan=3><TABLE border=0 cellPadding=15 cellSpacing=0 WIDTH=\"100%\">",
      " <TBODY><TR><TD class=smalltext_dark><FONT COLOR = #000000 SIZE = 2>{RE_OBJECT_COMMENTS}",
      " </FONT></TD></TR></TBODY></TABLE></TD>",
      " <TD bgColor=#000000><IMG height=\"100%\"  src=\"ImagexOut/line.gif\" width=1></TD></TR>",
      " <TR bgColor=#000000> <TD colSpan=5><IMG height=1 src=\"ImagexOut/line.gif\" width=700></TD></TR>",
      " <TR><TD bgColor=#000000><IMG height=\"100%\" src=\"ImagexOut/line.gif\" width=1></TD>",
      " <TD colSpan=3><TABLE border=0 cellPadding=15 cellSpacing=0 WIDTH=\"100%\">",
      " <TBODY><TR><TD WIDTH=\"60%\"><TABLE border=0 cellPadding=0 cellSpacing=5>",
      " <TBODY><TR><TD align=middle><IMG border=1 height=130 src=\"ImagexOut/agent.{ext RE_AGENT_PHOTO}\" width=100 color=\"black\">",
      " <TD class=smalltext_dark vAlign=top><B><FONT COLOR = #0000FF SIZE = 2> {RE_AGENT_NAME} </B><BR>{RE_COMPANY} <BR><B>Email:</B> <A href=\"mailto:{trim RE_AGENT_EMAIL}\">{RE_AGENT_EMAIL}</A> <BR><B>Fax:</B> {RE_AGENT_FAX} <BR><B>Office Phone:</B> {RE_AGENT_OFFICE_PHONE} <BR><B>Cell/Direct Phone:</B> {RE_AGENT_DIRECT_PHONE} <BR><B>Web Address:</B> <A href=\"http://{bare RE_AGENT_WEBPAGE}\">{trim RE_AGENT_WEBPAGE}</A> </TD></TR></TBODY></TABLE></TD>",
      " <TD align=RIGHT vAlign=bottom WIDTH=\"40%\">",
      " </TD></TR></TBODY></TABLE></TD>",
      " <TD bgColor=#000000><IMG height=\"100%\" src=\"ImagexOut/line.gif\" width=1></TD></TR>",
      " <TR bgColor=#000000><TD colSpan=5><IMG height=1 src=\"ImagexOut/line.gif\" width=700></TD></TR>",
      " <TR bgColor=#FF0000><TD colSpan=5>",
      " <TABLE border=0 cellPadding=10 cellSpacing=0 WIDTH=\"100%\">",
      " <TBODY><TR><TD align=middle><FONT COLOR=#ffffff face=\"Verdana, Arial, Helvetica, sans-serif\">",
      " <B><FONT size=-1>Visit <A href=\"http://{bare RE_AGENT_WEBPAGE}\">{trim RE_AGENT_WEBPAGE}</A> for more information",
      " </B></FONT></FONT></TD></TR></TBODY></TABLE></TD></TR></TBODY></TABLE>",
      " </BODY></HTML>",
  };
  // clang-format on
  PageWriter w{out, listing, site};
  // The blocks are parsed on the first call only and every later call reuses their pieces; head
  // has no insertion, so it is copied as one span.
  head.Write(w);
  // The keyword meta goes after head's META lines and before top, whose first line closes HEAD.
  KeywordsMeta().Write(w);
  // In top, the logo link's {RE_AGENT_WEBPAGE} stands in a quoted href and is escaped with
  // %-codes, while the unquoted bgcolor={PageBgColor} is inserted as given; the title picture is
  // "title." followed by PictureExt of RE_OBJECT_TITLEIMAGE.
  top.Write(w);
  // A label of spaces only counts as empty, since TrimView drops spaces; labels with other text
  // are left untouched.
  for (FieldId label : kMainPageDefaultLabels)
    if (TrimView(listing[label]).empty()) listing[label] = Info(label).defaultLabel;
  rest.Write(w);
}

// Writes the mortgage calculator page. Unlike the other sub-pages it carries its own style sheet,
// which ends the head, and a script between head and body. Both are Verbatim blocks, so their
// braces are copied as written instead of being read as insertions. The form is filled from the
// listing's price, interest rate and down payment, and the body's onload computes the payment when
// the page opens.
void CalculatorPageText(std::string& out, const Listing& listing, const PageValues& site) {
  // clang-format off
  static const PageLines style{{
      "<!-- **************************** -->",
      "      <style type=\"text/css\">",
      "        .arial-small    { Font-family: Arial, Verdana, Helvetica, Sans-Serif; Font-Size:  8pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "        .arial-medium   { Font-family: Arial, Verdana, Helvetica, Sans-Serif; Font-Size: 10pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "        .arial-large    { Font-family: Arial, Verdana, Helvetica, Sans-Serif; Font-Size: 14pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "        .times-small    { Font-family: Times New Roman, Times;                Font-Size:  9pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "        .times-medium   { Font-family: Times New Roman, Times;                Font-Size: 11pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "        .times-large    { Font-family: Times New Roman, Times;                Font-Size: 16pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "        .verdana-small  { Font-family: Verdana, Arial, Helvetica, Sans-Serif; Font-Size:  8pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "        .verdana-medium { Font-family: Verdana, Arial, Helvetica, Sans-Serif; Font-Size: 10pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "        .verdana-large  { Font-family: Verdana, Arial, Helvetica, Sans-Serif; Font-Size: 14pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "        .submitbutton   { Font-family: Times New Roman, Times;                Font-Size: 10pt; Font-weight: normal; Text-decoration: None; Color: #000000 }",
      "         UNKNOWN {PADDING-RIGHT:  0px; PADDING-LEFT: 0px; FONT-SIZE: 11px;",
      "                  PADDING-BOTTOM: 0px; MARGIN: 0px; COLOR: #000000; LINE-HEIGHT: 130%;",
      "                  PADDING-TOP:    0px; FONT-FAMILY: \"Lucida Grande\", Verdana, Arial, Helvetica, sans-serif; BACKGROUND-COLOR: #ffffff}",
      "         P {FONT-SIZE: 12px; COLOR: #000000; LINE-HEIGHT: 130%; FONT-FAMILY: \"Lucida Grande\", Verdana, Arial, Helvetica, sans-serif}",
      "         TD {FONT-SIZE: 12px; COLOR: #000000; LINE-HEIGHT: 130%; FONT-FAMILY: \"Lucida Grande\", Verdana, Arial, Helvetica, sans-serif}",
      "         DIV {FONT-SIZE: 11px; COLOR: #000000; LINE-HEIGHT: 130%; FONT-FAMILY: \"Lucida Grande\", Verdana, Arial, Helvetica, sans-serif}",
      "         A:link {COLOR: blue; TEXT-DECORATION: underline}",
      "         A:hover {COLOR: red; TEXT-DECORATION: underline}",
      "         .prp {PADDING-RIGHT: 17px; PADDING-LEFT: 17px; PADDING-BOTTOM: 17px; LINE-HEIGHT: 150%; PADDING-TOP: 17px}",
      "      </style>",
      "   </HEAD>",
  }, BlockKind::Verbatim};
  // clang-format on
  // clang-format off
  static const PageLines script{{
      "   <!-- ***************************************************************** -->",
      "   <SCRIPT>",
      "   function calculation(form,bLink){",
      "                   var xR;",
      "                   var xD;",
      "                   var Pr;",
      "                   var Da;",
      "                   var Xt = 30;",
      "                   var Mp;",
      "                   var xTmp =\"\";",
      "                   var Lm;",
      "                   var aStr = \"You must indicate:  \"; bLink",
      "                   var exp = new Date();",
      "                   var now = new Date();",
      "                   var flag = false;",
      "",
      "                   Pr = form.Pr.value;",
      "                   xR = form.xR.value;",
      "                   xD = form.xD.value;",
      "                   Xt = form.Xt.value;",
      "",
      "                   if (xR!=\"\" && xD!=\"\" && Pr!=\"\" && Xt!=\"\"){",
      "                           if (Pr.indexOf(\".\")!=-1)Pr=Pr.substring(0,Pr.indexOf(\".\"))",
      "                           for (var i=0;i<Pr.length;i++){",
      "                                   if (Pr.charCodeAt(i)>45 && Pr.charCodeAt(i)<58 && Pr.charCodeAt(i)!=47){",
      "                                           xTmp+=Pr.charAt(i);",
      "                                   }",
      "                           }",
      "                           if (Pr != xTmp)form.Pr.value=MNX(parseFloat(xTmp));",
      "                           Pr = xTmp;",
      "                           xTmp = \"\";",
      "",
      "                           for (var i=0;i<xR.length;i++){",
      "                                   if (xR.charCodeAt(i)>45 && xR.charCodeAt(i)<58 && xR.charCodeAt(i)!=47){",
      "                                           xTmp+=xR.charAt(i);",
      "                                   }",
      "                           }",
      "                           if (xR != xTmp)form.xR.value=xTmp;",
      "                           xR = xTmp;",
      "                           xTmp = \"\";",
      "",
      "                           for (var i=0;i<xD.length;i++){",
      "                                   if (xD.charCodeAt(i)>45 && xD.charCodeAt(i)<58 && xD.charCodeAt(i)!=47){",
      "                                           xTmp+=xD.charAt(i);",
      "                                   }",
      "                           }",
      "                           if (xD != xTmp)form.xD.value=xTmp;",
      "                           xD = xTmp;",
      "                           xTmp = \"\";",
      "",
      "                           xR = parseFloat(xR);",
      "                           xD = parseFloat(xD);",
      "                           Pr = parseFloat(Pr);",
      "",
      "                           if (xR>100.0){",
      "                                   alert(\"You have entered an invalid interest rate: >100%\");",
      "                                   form.xR.value=\"\";",
      "                                   form.xR.focus();",
      "                                   flag=true;",
      "                           }",
      "",
      "                           if (Xt>30 || Xt < 1){",
      "                                   alert(\"You have entered an invalid years term (1 - 30).\");",
      "                                   form.Xt.value=\"\";",
      "                                   form.Xt.focus();",
      "                                   flag=true;",
      "                           }",
      "",
      "                           if (xD>100.0 && !flag){",
      "                                   if(confirm(\"You have entered an invalid down payment: >100%.\\n\\nIs \" + MNX(xD) + \" the amount that you wish to use as your down payment?\")){",
      "                                           Da=xD;",
      "                                           xD=(xD/Pr)*100;",
      "                                           xD=Math.round(xD*Math.pow(10,2))/Math.pow(10,2);",
      "                                           form.xD.value=xD;",
      "                                   }else{",
      "                                           form.xD.value=\"\";",
      "                                           form.xD.focus();",
      "                                           flag=true;",
      "                                   }",
      "                           }else{",
      "                                   Da=Math.round(xD*Pr/100);",
      "                           }",
      "",
      "                           if (!flag){",
      "                                   document.getElementById(\"dAmount\").innerHTML= MNX(Da);",
      "                                   form.dAmount.value=Da;",
      "",
      "                                   xR = xR/100;",
      "                                   xD = xD/100;",
      "                                   Lm  = Pr - xD*Pr;",
      "                                   Mp  = MNX(PayValue(Lm, xR, Xt));",
      "                                   document.getElementById(\"monthlyPmt\").innerHTML= \"<b>\" + Mp + \"</b>\";",
      "                                   form.monthlyPmt.value=Mp;",
      "                           }",
      "                   }else if(bLink){",
      "                           if(Pr==\"\"){",
      "                                   aStr+=\"A List Pr\";",
      "                                   if(xD==\"\")aStr+=\", \" + \"A Down Payment\";",
      "                                   if(xR==\"\")aStr+=\", \" + \"An Interest Rate\";",
      "                           }else{",
      "                                   if(xD==\"\")aStr+=\"A Down Payment\"+\", \";",
      "                                   if(xR==\"\")aStr+=\"An Interest Rate\";",
      "                           }",
      "                           alert(aStr);",
      "                   }",
      "           }",
      "",
      "           function PayValue(ln_am, rate, years) {",
      // Without interest the payment is the loan spread evenly over the months.
      "                   if (rate == 0) return parseInt(ln_am / (years * 12));",
      "                   return parseInt(ln_am / ((1-(1/Math.pow((1+(rate/12)),years * 12)))/(rate/12)));",
      "           }",
      "",
      "           function MNX (nm) {",
      "                   var a = \"\";",
      "                   a += nm;",
      "                   var money = \"$\";",
      "                   var i;",
      "                   var j;",
      "",
      "                   for (i=0; i < a.length; i++) {",
      "                           j=i+1;",
      "                           money += a.substring(i,j);",
      "                           if (nm == Math.round(nm)) {",
      "                                   pos = a.length-j;",
      "                           }",
      "                           else {",
      "                                   pos = a.length-3-j;",
      "                           }",
      "                           tmp = Math.round(pos/3);",
      "                           if (pos == tmp*3 && pos > 0) money+=\",\";",
      "                   }",
      "                   return money;",
      "           }",
  }, BlockKind::Verbatim};
  // clang-format on
  // clang-format off
  static const PageLines bodyOpening{
      "   </SCRIPT>",
      "   <!-- ************************************************************ -->",
      "   <HTML>",
      "   <BODY text=#000000 bgColor=#ffffff leftMargin=0 topMargin=0",
      "   onload=\"javascript:calculation(document.forms['FMC'],true)\"",
      "   marginheight=\"0\" marginwidth=\"0\">",
  };
  // clang-format on
  // clang-format off
  static const PageLines frame{
      "   <TABLE align=center cellSpacing=0 cellPadding=1 width=680 bgColor=black border=0>",
      "     <TBODY><TR><TD>",
      "         <TABLE cellSpacing=0 cellPadding=0 width=680 bgColor={PageBgColor} border=0>",
      "           <TBODY><TR>",
      "             <TD vAlign=top width=10 bgColor=#0090ff><BR></TD>",
      "             <TD width=1 bgColor=black><IMG height=1 src=\"ImagexOut/line.gif\" width=1 border=0></TD>",
      "             <TD vAlign=top width=443>",
      "               <TABLE cellSpacing=0 cellPadding=15 width=676 border=0>",
      "                 <TBODY><TR><TD>",
      "                     <BR>",
      "                     <DIV align=center>",
  };
  // clang-format on
  // clang-format off
  static const PageLines calculator{
      "                       <TABLE cellSpacing=0 cellPadding=0 width=\"100%\" border=0>",
      "                       <TBODY><TR>",
      "                         <TD class=subheadtext_dark colSpan=3>",
      "                         <A name=Calculator></A><BR><I><B>Mortgage Calculator</B></I> -",
      "                         <SPAN class=tinytext_dark> Based on any interest rate, with (1 to 30) year term, for interest only",
      "                         </SPAN></TD></TR>",
      "                       <TR>",
      "                       <TD bgColor=#0000FF colSpan=3><IMG height=1 src=\"ImagexOut/line.gif\" width=1></TD></TR>",
      "                       <TR><TD align=middle colSpan=3>",
      "                           <TABLE cellSpacing=10 cellPadding=0 border=0>",
      "                            <TBODY><TR>",
      "                               <FORM name=FMC action=#>",
      "                               <TD align=right>List Price:</TD>",
      "                               <TD><INPUT maxLength=10",
      "                                onchange=calculation(this.form,false) size=10",
      "                                value=\"{RE_OBJECT_PRICE}\"name=Pr></TD>",
      "                               <TR>",
      "                               <TD align=right>Years Term:</TD>",
      "                               <TD><INPUT maxLength=3",
      "                                onchange=calculation(this.form,false) size=10",
      "                                value=\"30 \" name=Xt></TD>",
      "                               </TR>",
      "                               <TD align=right>Interest Rate:</TD>",
      "                               <TD><INPUT maxLength=10",
      "                                 onchange=calculation(this.form,false) size=10",
      "                                 value=\"{RE_OBJECT_INTERESTRATE less %}\" name=xR>%</TD></TR>",
      "                               <TR>",
      "                               <TD align=right>Down Payment:</TD>",
      "                               <TD><INPUT maxLength=10",
      "                                 onchange=calculation(this.form,false) size=10",
      "                                 value=\"{RE_OBJECT_DOWNPAYMENT less %}\" name=xD>%&nbsp; <STRONG><SPAN",
      "                                 id=dAmount></SPAN></STRONG><INPUT type=hidden",
      "                                 maxLength=15 size=8 name=dAmount> </TD>",
      "                               </TR>",
      "                               <TR>",
      "                               <TD align=right>Monthly Payment:</TD>",
      "                               <TD><SPAN id=monthlyPmt></SPAN>*",
      "                               <INPUT Type=hidden maxLength=15 size=8 name=monthlyPmt>",
      "                               </TD></TR>",
      "                             <TR>",
      "                      <TD align=middle colSpan=6>",
      "                       <A href=\"javascript:calculation(document.forms['FMC'],true)\">",
      "                       <IMG src=\"ImagexOut/qv_calc.gif\" border=0></A></TD></TR>",
      "                       </FORM></TBODY></TABLE></TD></TR></TBODY></TABLE>",
  };
  // clang-format on
  // clang-format off
  static const PageLines transition{
      "",
      "                     <TABLE cellSpacing=0 cellPadding=0 width=\"100%\" border=0>",
      "                     <TBODY>",
      "                     <TABLE cellSpacing=0 cellPadding=0 width=\"100%\" border=0>",
      "                     <TBODY>",
  };
  // clang-format on
  // clang-format off
  static const PageLines contact{
      "                       <TR><TD class=subheadtext_dark><B>Contact our Real Estate company </B></TD></TR>",
      "                       <TR><TD bgColor=#FF0000><IMG height=1 src=\"ImagexOut/line.gif\" width=1></TD></TR>",
      "                       <TR><TD vAlign=top><A href=\"mailto:{trim RE_AGENT_EMAIL}\"><STRONG>Request more information</STRONG></A>",
      "                        send free email for Real Estate Agent.",
      "                     </TD></TR></TBODY></TABLE>",
      "                     </DIV>",
      "                     </TD></TR></TBODY></TABLE>",
      "                     </TD></TR></TBODY></TABLE>",
      "                     </TD></TR></TBODY></TABLE>",
      "   <br><br>",
      "   </BODY></HTML>",
      "",
  };
  // clang-format on
  PageWriter w = Writer(out, listing, site, "Real Estate Calculator", "Mortgage Calculator");
  // The shared head comes first with this page's title; the style block after it ends with
  // </HEAD>, and the script follows before the body.
  WriteSubPageHead(w, SubPage::Calculator);
  // Verbatim, so the CSS rules' braces are page text here, not insertions.
  style.Write(w);
  // PayValue is the annuity payment: a price of 200000 with 20% down leaves a loan of 160000, and
  // at 6% over 30 years the monthly rate is 0.005 over 360 months, so 160000 / ((1 − 1.005^−360) /
  // 0.005) ≈ 959.28, which parseInt cuts to 959 and MNX shows as $959. MNX puts a comma before
  // each group of three digits, so 200000 shows as $200,000.
  script.Write(w);
  // onload calls calculation with bLink true, so the payment is computed at once, or an alert
  // lists the missing values. A down payment above 100 is taken, after a confirm, as an amount:
  // 40000 on a price of 200000 becomes 20 percent, rounded to two decimals, with $40,000 shown
  // beside it.
  bodyOpening.Write(w);
  WriteSubPageBanner(w);
  // The frame's inner table takes {PageBgColor} unquoted, so the site's colour is inserted as
  // given.
  frame.Write(w);
  // The property summary stands above the calculator, inside the frame's centred DIV.
  WritePropertySummary(w, SubPage::Calculator);
  // The form's values are quoted attributes, so '"', '<' and '>' in the fields become entities.
  // The page prints its own % after the rate and down-payment boxes, so the less-% insertions drop
  // the fields' trailing %: a rate of "6.5%" fills the box with 6.5.
  calculator.Write(w);
  // transition opens two nested full-width tables; the contact block written after the nav row
  // holds their closing tags.
  transition.Write(w);
  WriteSubPageNavRow(w, SubPage::Calculator);
  // contact ends with </BODY></HTML> and comes last; its mailto link takes the trimmed e-mail in
  // address context, escaped with %-codes.
  contact.Write(w);
}

// Writes the agent page: shared head, style, banner and frame, then its own opening, the property
// summary, the agent block, the nav row and the contact block, in that order.
void RealtorPageText(std::string& out, const Listing& listing, const PageValues& site) {
  // clang-format off
  static const PageLines opening{
      "              <BR><DIV align=center>",
      "                    <TR><TD align=middle>",
      "                    <TABLE cellSpacing=4 cellPadding=0 border=0>",
      "                    <TR><TD class=propertydetail vAlign=top align=middle>",
  };
  // clang-format on
  // clang-format off
  static const PageLines agent{
      "<!-- ************** -->",
      "          <TABLE cellSpacing=0 cellPadding=0 width=\"100%\" border=0>",
      "          <TBODY>",
      "                <TR><TD class=subheadtext_dark colSpan=3><BR><I><B>Real Estate Agent</B></I> </SPAN></TD></TR>",
      "                <TR><TD bgColor=#0000FF colSpan=3><IMG height=1 src=\"ImagexOut/line.gif\" width=1></TD></TR>",
      "                <TR><TD align=middle colSpan=3>",
      "                        <TABLE cellSpacing=10 cellPadding=0 border=0>",
      "                         <TBODY><TR></TR>",
      "                         </TBODY></TABLE></TD></TR></TBODY></TABLE>",
      "                  <TABLE cellSpacing=0 cellPadding=0 width=\"100%\" border=0>",
      "                  <TBODY>",
      "                  <TABLE cellSpacing=0 cellPadding=0 width=\"100%\" border=0>",
      "                  <TBODY>",
      " <TD colSpan=3><TABLE border=0 cellPadding=15 cellSpacing=0 WIDTH=\"640\">",
      " <TBODY><TR><TD WIDTH=\"99%\"><TABLE border=0 cellPadding=0 cellSpacing=5>",
      " <TBODY><TR><TD align=middle><IMG border=1 height=180 src=\"ImagexOut/agent.{ext RE_AGENT_PHOTO}\" color=\"black\">",
      " <TD class=smalltext_dark vAlign=top><B><FONT COLOR = #0000FF SIZE = 2> {RE_AGENT_NAME} </B><BR>{RE_COMPANY} <BR><B>Email:</B> <A href=\"mailto:{trim RE_AGENT_EMAIL}\">{RE_AGENT_EMAIL}</A> <BR><B>Fax:</B> {RE_AGENT_FAX} <BR><B>Office Phone:</B> {RE_AGENT_OFFICE_PHONE} <BR><B>Cell/Direct Phone:</B> {RE_AGENT_DIRECT_PHONE} <BR><B>Web Address:</B> <A href=\"http://{bare RE_AGENT_WEBPAGE}\">{trim RE_AGENT_WEBPAGE}</A> </TD></TR></TBODY></TABLE></TD>",
      " <TD align=RIGHT vAlign=bottom WIDTH=\"40%\">",
      " </TD></TR></TBODY></TABLE></TD>",
      "      <TABLE cellSpacing=0 cellPadding=2 width=630 border=0>",
      "      <TBODY>",
      "         <TR><TD bgColor=#99CCCC colSpan=3><IMG height=1 src=\"ImagexOut/line.gif\" width=1></TD></TR>",
      "         <TR><TD bgColor=#55AAAC><SPAN class=subheadtext_dark>{trim RE_AGENT_INFO_TITLE}</SPAN></TD></TR>",
      "         <TR><TD bgColor=#99CCCC colSpan=3><IMG height=1 src=\"ImagexOut/line.gif\" width=1></TD></TR>",
      "         <TR><TD>{trim RE_AGENT_INFORMATION}<br><br></TD></TR>",
      "      </TBODY></TABLE>",
  };
  // clang-format on
  PageWriter w = Writer(out, listing, site, "Realtor", "Real Estate Agent");
  WriteSubPageHead(w, SubPage::Realtor);
  WriteSubPageStyle(w);
  WriteSubPageBanner(w);
  WriteSubPageFrame(w);
  // opening follows the frame and opens the centred table that holds the summary and the agent
  // block.
  opening.Write(w);
  WritePropertySummary(w, SubPage::Realtor);
  // The photo's src and the mailto and web links are quoted addresses, so their insertions turn
  // '"', '<' and '>' into %22, %3C and %3E; the agent's info title and text stand between tags and
  // are written as typed after trimming, so HTML in them reaches the page.
  agent.Write(w);
  WriteSubPageNavRow(w, SubPage::Realtor);
  WriteContactBlock(w, SubPage::Realtor);
}

// Writes the gallery page: the shared parts, the listing's comments, a gallery heading, then one
// picture section for each picture PicturePresent reports, area, plan and the five additional
// pictures in that order, then the nav row and contact block.
void GalleryPageText(std::string& out, const Listing& listing, const PageValues& site) {
  // clang-format off
  static const PageLines opening{
      "                  <BR><DIV align=center>",
      "                  <TABLE cellSpacing=0 cellPadding=0 width=\"100%\" border=0>",
      "                    <TBODY>",
      "                    <TR><TD align=middle>",
      "                    <TABLE cellSpacing=4 cellPadding=0 border=0>",
      "                    <TR><TD class=propertydetail vAlign=top align=middle>",
      "                    <TABLE cellSpacing=0 cellPadding=0 width=\"100%\" border=0>",
      "                    <TBODY>",
  };
  // clang-format on
  // clang-format off
  static const PageLines comments{
      "<!-- ************** -->",
      "<TABLE align=center>",
      "    {RE_OBJECT_COMMENTS}",
      "</TABLE>",
      "<!-- ************** -->",
  };
  // clang-format on
  PageWriter w = Writer(out, listing, site, "Real Estate Gallery", "Gallery");
  WriteSubPageHead(w, SubPage::Gallery);
  WriteSubPageStyle(w);
  WriteSubPageBanner(w);
  WriteSubPageFrame(w);
  opening.Write(w);
  WritePropertySummary(w, SubPage::Gallery);
  // RE_OBJECT_COMMENTS stands between tags and is written as typed.
  comments.Write(w);
  WriteGalleryHeading(w, SubPage::Gallery);

  // sectionPicture is a view of picture, so picture must stay unchanged until its section is
  // written; the next assign reuses the same buffer for the next section.
  std::string picture;
  auto section = [&](FieldId path, std::string_view stem, std::string_view heading, std::string_view comment,
                     bool rowOnTwoLines) {
    // An absent picture writes nothing, not even its heading, and leaves the section values as the
    // previous section set them.
    if (!PicturePresent(w, path)) return;
    picture.assign(stem);
    picture.append(PictureExt(listing[path]));
    // The three section values are set right before WritePictureSection reads them; for additional
    // pictures the heading and comment view listing fields, which live as long as the listing.
    w.values.sectionHeading = heading;
    w.values.sectionPicture = picture;
    w.values.sectionComment = comment;
    WritePictureSection(w, rowOnTwoLines);
  };
  // Only the area section passes true for rowOnTwoLines; area and plan sections get an empty
  // comment.
  section(RE_OBJECT_AREA, "area.", "Real Estate Object Area", {}, true);
  section(RE_OBJECT_PLAN, "plan.", "The Plan of Real Estate Object", {}, false);
  // kStems[n - 1] maps n = 1..5 onto add_1. to add_5., so n = 3 names the file "add_3." followed
  // by PictureExt of AdditionalPicture(3)'s path.
  static constexpr std::string_view kStems[] = {"add_1.", "add_2.", "add_3.", "add_4.", "add_5."};
  // Each additional picture takes its heading from AdditionalName(n) and its comment from
  // AdditionalComment(n), as typed in the listing.
  for (int n = 1; n <= 5; ++n)
    section(AdditionalPicture(n), kStems[n - 1], listing[AdditionalName(n)], listing[AdditionalComment(n)], false);

  WriteSubPageNavRow(w, SubPage::Gallery);
  WriteContactBlock(w, SubPage::Gallery);
}

// Writes the area page or the plan page, chosen by page. After the shared parts and the common
// opening, the area page shows the listing's comments and the plan page a facts table; both then
// show their one picture under a fixed heading and end with the nav row and contact block.
void PicturePageText(std::string& out, const Listing& listing, const PageValues& site, PicturePage page) {
  // clang-format off
  static const PageLines comments{
      "<!-- ************** -->",
      "<TABLE><TR><TD>",
      "    {RE_OBJECT_COMMENTS}",
      "</TD></TR>",
      "</TABLE>",
      "<!-- ************** -->",
  };
  // Both blocks are statics of this one function, parsed on its first call whichever page that
  // call is for, and then used by area and plan pages alike.
  static const PageLines facts{
      "<!-- ************** -->",
      "<TABLE align=center cellSpacing=0 cellPadding=0>",
      " <TR bgColor=#000077><TD colSpan=5><IMG height=1 src=\"ImagexOut/line.gif\"  width=600></TD></TR>",
      " <TR vAlign=top><TD bgColor=#000077><IMG height=\"100%\" src=\"ImagexOut/line.gif\" width=1></TD>",
      " <TD><TABLE border=0 cellPadding=15 cellSpacing=0 WIDTH=300>",
      " <TBODY> <TR>",
      " <TD class=smalltext_dark vAlign=top><FONT size = 2>{RE_OBJECT_BEDROOMS} {trim RE_OBJECT_BEDROOMS_NAME} | {RE_OBJECT_BATHROOMS} {trim RE_OBJECT_BATHROOMS_NAME}<BR><B>Square Footage:</B> {RE_OBJECT_SQFT}<BR><B>{trim RE_OBJECT_MLS_NAME}</B> {RE_OBJECT_MLS}<BR><B> Year built</B>: {RE_OBJECT_YEAR_BUILD}<BR>{RE_OBJECT_TYPE}<BR><B>  Address</B><BR>{RE_OBJECT_ADDRESS}<BR><B> {RE_OBJECT_LOTSIZE_NAME}</B> {RE_OBJECT_LOTSIZE}<BR><B> {RE_OBJECT_SQFT_NAME}</B> {RE_OBJECT_SQFT}</TD></TR></TBODY></TABLE></TD>",
      " <TD bgColor=#000077><IMG height=\"100%\" src=\"ImagexOut/line.gif\" width=1></TD>",
      " <TD><TABLE border=0 cellPadding=15 cellSpacing=0 WIDTH=300>",
      " <TBODY><TR><TD class=smalltext_dark vAlign=top><FONT size = 2><B>{trim RE_OBJECT_FLOORS_NAME}</B> {RE_OBJECT_FLOORS}<BR><B> * Interior</B> {RE_OBJECT_INTERIOR}<BR><B>{trim RE_OBJECT_EXTERIOR_NAME}</B> {RE_OBJECT_EXTERIOR}<BR><B> * Site</B> {RE_OBJECT_SITE}<BR><B>{trim RE_OBJECT_FIREPLACE_NAME}</B> {RE_OBJECT_FIREPLACE} <B>, {trim RE_OBJECT_GARAGE_NAME}</B> {RE_OBJECT_GARAGE}<BR><B>{trim RE_OBJECT_ROOF_NAME}</B> {RE_OBJECT_ROOF}, <B>{trim RE_OBJECT_HEAT_NAME}</B> {RE_OBJECT_HEAT}<BR></TD></TR></TBODY></TABLE></TD>",
      " <TD bgColor=#000077><IMG height=\"100%\"  src=\"ImagexOut/line.gif\" width=1></TD></TR>",
      " <TR bgColor=#000077> <TD colSpan=5><IMG height=1 src=\"ImagexOut/line.gif\" width=600></TD></TR>",
      " <TD colSpan=3><TABLE border=0 cellPadding=15 cellSpacing=0 WIDTH=\"100%\">",
      " <TBODY><TR><TD class=smalltext_dark><FONT COLOR = #000000 SIZE = 2>",
      " </FONT></TD></TR></TBODY></TABLE></TD>",
      "</TABLE>",
      "<!-- ************** -->",
  };
  // clang-format on
  const bool area = page == PicturePage::Area;
  const SubPage sub = area ? SubPage::Area : SubPage::Plan;
  // No heading is passed, so pageHeading stays empty on these pages.
  PageWriter w = Writer(out, listing, site, area ? "Real Estate Area" : "Real Estate Plan");
  WriteSubPageHead(w, sub);
  WriteSubPageStyle(w);
  WriteSubPageBanner(w);
  WriteSubPageFrame(w);
  // The opening is shared by both pages and held by PicturePageOpening as a single static block.
  PicturePageOpening().Write(w);
  (area ? comments : facts).Write(w);
  WriteGalleryHeading(w, sub);
  // The file name is "area." or "plan." followed by PictureExt of the matching path; no
  // PicturePresent check is made here, so the section is written in every case.
  std::string picture = area ? "area." : "plan.";
  picture.append(PictureExt(listing[area ? RE_OBJECT_AREA : RE_OBJECT_PLAN]));
  // sectionComment is not set here, so the section gets whatever the site values carried.
  w.values.sectionHeading = area ? "Real Estate Object Area" : "The Plan of Real Estate Object";
  w.values.sectionPicture = picture;
  // false puts the row on one line, on the area page too, where the gallery passes true.
  WritePictureSection(w, false);
  WriteSubPageNavRow(w, sub);
  WriteContactBlock(w, sub);
}

}  // namespace domicra::site
