#!/usr/bin/env bash
# Writes the sample listing examples/Sample.qvt with the project writer of domicra-site.
# The committed file is what the build stages; run this only to change the sample:
#     scripts/write_sample_project.sh [PATH/TO/domicra-site]
# Picture paths are relative to the folder the program starts in (build/stage/ or the per-user
# folder of an installed program), where the examples/ folder is staged beside the program.
set -euo pipefail
cd "$(dirname "$0")/.."
tool="${1:-build/stage/domicra-site}"
out=examples/Sample.qvt
pics=examples/Sample
nl=$'\n'

rm -f "$out"
"$tool" set "$out" \
  RE_COMPANY="Cedar Hollow Realty Group" \
  RE_AGENT_NAME="Laura Bennett" \
  RE_AGENT_PHOTO="$pics/agent.jpg" \
  RE_AGENT_EMAIL="laura.bennett@example.com" \
  RE_AGENT_WEBPAGE="https://www.example.com" \
  RE_AGENT_OFFICE_PHONE="(503) 555-0100" \
  RE_AGENT_DIRECT_PHONE="(503) 555-0142" \
  RE_AGENT_FAX="(503) 555-0199" \
  RE_AGENT_INFO_TITLE="Twenty years of finding homes in Cedar Hollow" \
  RE_AGENT_INFORMATION="Laura Bennett has helped more than 600 families buy and sell homes in Cedar Hollow and the Willow valley since 2004.${nl}She is a Certified Residential Specialist and an Accredited Buyer's Representative, and grew up four blocks from Linden Park.${nl}Clients value her honest pricing advice, her photographs and floor plans, and her quick replies, usually within the hour.${nl}Laura speaks English and Spanish. Call or write any day of the week." \
  RE_OBJECT_NAME="Craftsman family home near Linden Park" \
  RE_OBJECT_ADDRESS="1428 Maple Grove Lane, Cedar Hollow" \
  RE_OBJECT_TYPE="Single-family home, two storeys" \
  RE_OBJECT_PRICE="489,000" \
  RE_OBJECT_INTERESTRATE="6.25" \
  RE_OBJECT_DOWNPAYMENT="20" \
  RE_OBJECT_MLS="CH-240517" \
  RE_OBJECT_BEDROOMS="4" \
  RE_OBJECT_BATHROOMS="2.5" \
  RE_OBJECT_SQFT="2,830" \
  RE_OBJECT_LOTSIZE="9,150 sq ft" \
  RE_OBJECT_YEAR_BUILD="1998" \
  RE_OBJECT_FIREPLACE="Yes" \
  RE_OBJECT_FIREPLACE_NAME=" Fireplace" \
  RE_OBJECT_GARAGE="2-car, attached" \
  RE_OBJECT_ROOF="Architectural shingle, 2019" \
  RE_OBJECT_HEAT="Gas forced air" \
  RE_OBJECT_TAXES="\$5,120 a year" \
  RE_OBJECT_FLOORS="Oak hardwood on both floors, tile in the kitchen and baths" \
  RE_OBJECT_INTERIOR="Open kitchen with island, stone fireplace, walk-in closet, upstairs loft and study" \
  RE_OBJECT_EXTERIOR="Fiber-cement siding, stone accents, covered front porch" \
  RE_OBJECT_SITE="Fenced back yard with stone patio, pergola and raised vegetable beds" \
  RE_OBJECT_VIEWS="Yes" \
  RE_OBJECT_COMMENTS="Welcome to 1428 Maple Grove Lane, a bright craftsman home on a quiet tree-lined street, a short walk from Linden Park and Cedar Hollow Elementary.${nl}The main floor opens from the covered porch into a living room with a stone fireplace, a dining room and a kitchen with navy cabinets, a marble-topped island and a window over the sink.${nl}Upstairs, the primary suite has a double vanity and a walk-in closet; three more bedrooms, a loft and a study give everyone room to work and play.${nl}Open house Saturday and Sunday, 1 to 4 pm." \
  RE_OBJECT_AREA="$pics/area.jpg" \
  RE_OBJECT_TITLEIMAGE="$pics/title.jpg" \
  RE_OBJECT_PLAN="$pics/plan.jpg" \
  RE_OBJECT_DOP1="$pics/kitchen.jpg" \
  RE_OBJECT_COM1="The kitchen: navy cabinets, a marble-topped island with three stools and a gas range under a steel hood." \
  RE_OBJECT_DOP_NAME1="Kitchen" \
  RE_OBJECT_DOP2="$pics/living.jpg" \
  RE_OBJECT_COM2="The living room, with a stone fireplace and a wide window onto the garden." \
  RE_OBJECT_DOP_NAME2="Living room" \
  RE_OBJECT_DOP3="$pics/bedroom.jpg" \
  RE_OBJECT_COM3="The primary bedroom has room for a king-size bed, two night stands and a bench." \
  RE_OBJECT_DOP_NAME3="Bedroom" \
  RE_OBJECT_DOP4="$pics/bath.jpg" \
  RE_OBJECT_COM4="The primary bath: a deep soaking tub under a frosted window and a double vanity." \
  RE_OBJECT_DOP_NAME4="Bath" \
  RE_OBJECT_DOP5="$pics/garden.jpg" \
  RE_OBJECT_COM5="The fenced back yard, with a stone patio under a pergola and raised vegetable beds." \
  RE_OBJECT_DOP_NAME5="Garden" \
  RE_VIRTUAL_TOUR=1 \
  RE_HTML_COLOR=5
echo "wrote $out"
