#!/usr/bin/env python3
"""Writes the bundled knowledge base, data/paras.txt and data/matrices.txt.

The knowledge base is kept here as readable tables: every item has a short key
and its name, and every link is written next to the item it belongs to, by key
(a goal lists its objectives, a strategy its objectives, conditions and
contract terms, a performance measure its objectives, a specific measure the
performance measures it quantifies). The script checks the content before it
writes anything: the catalogue sizes and caption groups the program expects
(the groups are read from the program's own table,
src/core/model/captiongroups.cpp), the name rules of the list boxes and the
coverage of every link. Whether screening by goals and conditions changes the
suggested strategies is the test bundled_knowledge_base_test's to check, with
the program's own screening.

Usage:
    python3 scripts/make_knowledge_base.py            write data/*.txt
    python3 scripts/make_knowledge_base.py --check    only verify that the
                                                      files are up to date
    python3 scripts/make_knowledge_base.py --out DIR  write into DIR instead

Plain python3, standard library only.
"""

import argparse
import os
import re
import sys

# ---------------------------------------------------------------------------
# Goals. Each goal lists the objectives that serve it.
# ---------------------------------------------------------------------------

GOALS = [
    ("preservation",
     "System preservation: keep pavements, bridges and roadside assets in a state of good repair",
     ["pavement", "bridges", "roadside", "life_cycle_cost", "inventory", "deterioration"]),
    ("mobility",
     "Mobility: provide reliable, predictable travel for people and goods on the core network",
     ["reliability", "lane_availability", "hazard_recovery"]),
    ("safety",
     "Safety: reduce fatalities and serious injuries on the roads the agency maintains",
     ["crashes", "lane_availability"]),
    ("operations",
     "Operations: keep roads clear, visible, drained and passable every day and in every season",
     ["roadside", "lane_availability", "hazard_recovery", "customer_response", "service_levels",
      "contractor_monitoring"]),
    ("economy",
     "Economic vitality: support freight movement, access to jobs and the regional economy",
     ["reliability", "bridges"]),
    ("environment",
     "Environmental stewardship: limit the footprint of maintenance on air, water, land and wildlife",
     ["environment"]),
    ("resilience",
     "Security and resilience: protect critical links and recover quickly from hazards and disasters",
     ["hazard_recovery", "risk", "bridges"]),
    ("customer",
     "Customer service and equity: respond to the public and serve all districts and users fairly",
     ["customer_response", "public_reporting", "service_levels"]),
    ("cost_effectiveness",
     "Cost-effectiveness: meet condition and service targets at the lowest life-cycle cost",
     ["life_cycle_cost", "unit_cost", "equipment_outlay", "cost_comparison", "trade_off"]),
    ("financial_sustainability",
     "Financial sustainability: keep maintenance spending predictable and matched to available funds",
     ["predictable_outlays", "on_time_on_budget", "equipment_outlay", "trade_off"]),
    ("accountability",
     "Accountability: report openly on condition, service, spending and contractor results",
     ["public_reporting", "contractor_monitoring", "sourcing_criteria", "on_time_on_budget",
      "cost_comparison"]),
    ("informed_decisions",
     "Informed decisions: base maintenance and sourcing choices on data, risk and trade-off analysis",
     ["inventory", "trade_off", "deterioration", "sourcing_criteria", "risk", "cost_comparison",
      "service_levels"]),
]

# ---------------------------------------------------------------------------
# Objectives, group by group in the order of the objectives' captions.
# ---------------------------------------------------------------------------

OBJECTIVE_GROUPS = ["system performance", "financial", "analysis"]

OBJECTIVES = [
    # System performance
    ("pavement", "system performance",
     "Raise the share of pavement in good condition and keep the share in poor condition below target"),
    ("bridges", "system performance",
     "Reduce bridge deck area in poor condition and keep structures open without new load postings"),
    ("roadside", "system performance",
     "Keep roadside, drainage and traffic-service assets at or above their target level of service"),
    ("reliability", "system performance",
     "Improve travel time reliability on the core network and on freight corridors"),
    ("lane_availability", "system performance",
     "Restore full lane availability quickly after incidents, crashes, debris and maintenance work"),
    ("crashes", "system performance",
     "Cut crashes in which road surface, visibility or roadside hardware play a part"),
    ("hazard_recovery", "system performance",
     "Keep critical links passable in snow, ice, flood and storm events and reopen them within set times"),
    ("environment", "system performance",
     "Carry out maintenance within environmental permits and with less waste, chemicals and emissions"),
    ("customer_response", "system performance",
     "Answer customer reports promptly and keep service levels even across districts"),
    # Financial
    ("life_cycle_cost", "financial",
     "Minimize the life-cycle cost of keeping assets at their condition targets"),
    ("predictable_outlays", "financial",
     "Keep annual maintenance outlays predictable and within the approved budget"),
    ("unit_cost", "financial",
     "Lower the unit cost of routine maintenance through competition"),
    ("equipment_outlay", "financial",
     "Avoid capital outlay on specialized equipment that the agency would seldom use"),
    ("on_time_on_budget", "financial",
     "Complete contracted work and annual programs on time and within budget"),
    # Analysis
    ("inventory", "analysis",
     "Keep a complete and current inventory and condition record of every asset group"),
    ("trade_off", "analysis",
     "Allocate maintenance budgets by condition data and trade-off analysis across asset groups"),
    ("deterioration", "analysis",
     "Forecast deterioration and plan treatments with life-cycle models"),
    ("service_levels", "analysis",
     "Set explicit, measurable levels of service and performance targets for each asset group"),
    ("sourcing_criteria", "analysis",
     "Make the criteria for choosing in-house or contracted delivery explicit and documented"),
    ("contractor_monitoring", "analysis",
     "Monitor contractor work against the specified levels of service with independent checks"),
    ("public_reporting", "analysis",
     "Track and publish progress against targets for decision-makers and the public"),
    ("risk", "analysis",
     "Identify and manage risks to assets and network operation in a risk register"),
    ("cost_comparison", "analysis",
     "Compare the full cost of in-house and contracted work on a like-for-like basis"),
]

# ---------------------------------------------------------------------------
# Asset management strategies, tier by tier. Each names the objectives it
# helps to reach, the organizational conditions that favor it (any one of
# them keeps it on the list while screening) and the contract terms that
# suit it.
# ---------------------------------------------------------------------------

STRATEGY_GROUPS = ["comprehensive", "regional", "specific assets"]

STRATEGIES = [
    # Comprehensive (network-wide) asset management. The corridor contract
    # and the area-wide contract are often let for one region as well.
    dict(key="corridor", group="comprehensive", also=["regional"],
         name="Corridor asset management contract: one contractor maintains every asset along a defined "
              "corridor to performance standards for several years",
         objectives=["pavement", "roadside", "reliability", "lane_availability", "hazard_recovery",
                     "environment", "life_cycle_cost", "predictable_outlays", "inventory", "service_levels",
                     "contractor_monitoring", "public_reporting"],
         conditions=["multi_year_rules", "performance_specs", "staff_to_oversight", "packaged_location",
                     "round_the_clock", "bundling_capacity", "pbc_experience"],
         terms=["performance_spec", "lump_sum", "incentives", "best_value"]),
    dict(key="network", group="comprehensive", also=[],
         name="Network-wide asset management contract: all assets and activities on a route system, such "
              "as every Interstate, fence to fence under performance standards",
         objectives=["pavement", "bridges", "roadside", "crashes", "environment", "life_cycle_cost",
                     "predictable_outlays",
                     "on_time_on_budget", "inventory", "trade_off", "deterioration", "service_levels",
                     "sourcing_criteria", "contractor_monitoring", "public_reporting", "risk"],
         conditions=["multi_year_rules", "funding_commitment", "condition_baseline", "headcount_capped",
                     "labor_rules", "bundling_capacity", "pbc_experience"],
         terms=["performance_spec", "lump_sum", "incentives", "best_value"]),
    dict(key="area", group="comprehensive", also=["regional"],
         name="Area-wide maintenance contract: all routine maintenance of all assets in a district or "
              "county, the agency keeping major rehabilitation",
         objectives=["roadside", "lane_availability", "hazard_recovery", "customer_response",
                     "predictable_outlays", "unit_cost", "on_time_on_budget", "service_levels",
                     "sourcing_criteria", "contractor_monitoring", "cost_comparison"],
         conditions=["best_value_rules", "audit_capability", "staff_shortage", "headcount_capped",
                     "labor_rules", "aging_fleet", "packaged_location"],
         terms=["performance_spec", "lump_sum", "unit_price", "incentives", "best_value"]),
    # Critical functions at regional scale.
    dict(key="winter", group="regional", also=[],
         name="Regional snow and ice control contract with set response and bare-pavement recovery times",
         objectives=["hazard_recovery", "crashes", "customer_response"],
         conditions=["workload_peaks", "aging_fleet", "seasonal_peaks", "round_the_clock",
                     "local_contractors"],
         terms=["performance_spec", "lump_sum", "unit_price", "incentives", "low_bid"]),
    dict(key="incident", group="regional", also=[],
         name="Regional incident response and safety service patrol contract: clearance, debris removal "
              "and traffic control",
         objectives=["lane_availability", "reliability", "crashes"],
         conditions=["best_value_rules", "performance_specs", "seldom_used_equipment", "round_the_clock",
                     "local_contractors"],
         terms=["performance_spec", "lump_sum", "cost_plus", "incentives", "best_value"]),
    dict(key="roadside_area", group="regional", also=[],
         name="Regional roadside and drainage contract: mowing, litter, vegetation, ditches, culvert "
              "cleaning and rest areas",
         objectives=["roadside", "environment", "unit_cost", "customer_response"],
         conditions=["contract_staff", "staff_shortage", "workload_peaks", "seasonal_peaks",
                     "competition"],
         terms=["method_spec", "performance_spec", "unit_price", "low_bid"]),
    dict(key="preservation_program", group="regional", also=[],
         name="Regional pavement preservation program contract: crack sealing, patching and surface "
              "treatments on a multi-year schedule",
         objectives=["pavement", "life_cycle_cost", "deterioration"],
         conditions=["contract_staff", "funding_commitment", "condition_baseline", "short_windows",
                     "backlog", "competition"],
         terms=["method_spec", "end_result_spec", "unit_price", "low_bid"]),
    # Traffic services are a critical regional function and a set of
    # specific (electrical and sign) assets at the same time.
    dict(key="traffic_services", group="regional", also=["specific assets"],
         name="Regional traffic services contract for signals, lighting, signs and ITS devices, with "
              "repair response times",
         objectives=["roadside", "crashes", "reliability", "equipment_outlay"],
         conditions=["audit_capability", "missing_skills", "missing_equipment", "seldom_used_equipment",
                     "specialty_contractors"],
         terms=["performance_spec", "lump_sum", "unit_price", "incentives", "best_value"]),
    # Specific assets.
    dict(key="bridge", group="specific assets", also=[],
         name="Bridge maintenance contract for selected structures: joints, bearings, deck sealing, "
              "washing, painting and minor repairs",
         objectives=["bridges", "equipment_outlay", "risk", "deterioration"],
         conditions=["best_value_rules", "missing_skills", "missing_equipment", "short_windows",
                     "backlog", "specialty_contractors"],
         terms=["method_spec", "end_result_spec", "unit_price", "cost_plus", "best_value"]),
    dict(key="markings", group="specific assets", also=[],
         name="Pavement marking contract: long-line striping, symbols and raised markers kept above a "
              "minimum retroreflectivity",
         objectives=["crashes", "roadside", "unit_cost"],
         conditions=["contract_staff", "missing_equipment", "seasonal_peaks", "short_windows",
                     "competition", "specialty_contractors"],
         terms=["end_result_spec", "unit_price", "incentives", "low_bid"]),
]

# ---------------------------------------------------------------------------
# Organizational conditions, phrased as statements that hold or do not hold
# in the agency. The user deletes the ones that do not hold.
# ---------------------------------------------------------------------------

CONDITION_GROUPS = ["contract administration", "personnel", "equipment", "work location",
                    "time constraints", "contractor market"]

CONDITIONS = [
    ("contract_staff", "contract administration",
     "Agency staff can procure, inspect, measure and pay for maintenance contracts"),
    ("multi_year_rules", "contract administration",
     "Procurement rules allow maintenance contracts of five years or more, with renewals"),
    ("best_value_rules", "contract administration",
     "Procurement rules allow best-value selection, not only award to the lowest bid"),
    ("performance_specs", "contract administration",
     "The agency can write performance specifications with levels of service and enforce deductions"),
    ("funding_commitment", "contract administration",
     "A firm multi-year funding commitment exists for contracted maintenance"),
    ("condition_baseline", "contract administration",
     "A reliable asset inventory and condition baseline exists to hand over to a contractor"),
    ("audit_capability", "contract administration",
     "The agency can audit contractor performance by sampling, inspection and data systems"),
    ("staff_to_oversight", "contract administration",
     "Agency staff can move from doing the work to overseeing contractors"),
    ("staff_shortage", "personnel",
     "In-house crews are short of staff for the workload (vacancies, hiring freeze, retirements)"),
    ("missing_skills", "personnel",
     "In-house staff lack the specialized skills the work needs"),
    ("headcount_capped", "personnel",
     "Agency headcount is capped or being reduced by policy"),
    ("workload_peaks", "personnel",
     "Peak workloads exceed what permanent crews can cover without heavy overtime"),
    ("labor_rules", "personnel",
     "Labor agreements and civil service rules allow the work to be contracted out"),
    ("missing_equipment", "equipment",
     "The agency lacks specialized equipment the work needs (e.g. under-bridge access truck, long-line "
     "striper)"),
    ("aging_fleet", "equipment",
     "The agency fleet is aging and replacement funds are limited"),
    ("seldom_used_equipment", "equipment",
     "Specialized equipment would be used too seldom to justify owning it"),
    ("packaged_location", "work location",
     "The work lies on corridors or in areas that can be packaged geographically for one contractor"),
    ("seasonal_peaks", "time constraints",
     "The work is seasonal, with peaks the agency cannot staff all year"),
    ("short_windows", "time constraints",
     "The work must be done at night or within short lane-closure windows"),
    ("round_the_clock", "time constraints",
     "Round-the-clock response within set times is needed (incidents, storms, emergencies)"),
    ("backlog", "time constraints",
     "A backlog of work must be cleared within a short time"),
    ("local_contractors", "contractor market",
     "Qualified local contractors are available for this kind of work"),
    ("competition", "contractor market",
     "Three or more qualified bidders can be expected to compete for each contract"),
    ("bundling_capacity", "contractor market",
     "Contractors with the capacity for large bundled, multi-asset contracts are present in the market"),
    ("specialty_contractors", "contractor market",
     "Specialty contractors (bridge, electrical, marking) are available in the region"),
    ("pbc_experience", "contractor market",
     "Contractors have experience with performance-based maintenance contracts"),
]

# ---------------------------------------------------------------------------
# Performance measures, group by group, each with the objectives it informs
# and its specific performance measures. A specific measure may also
# quantify other performance measures ("also").
# ---------------------------------------------------------------------------

MEASURE_GROUPS = ["preservation", "mobility/accessibility", "operations and maintenance", "safety",
                  "economic development", "environmental impacts", "social impacts", "security",
                  "project delivery"]


def specific(name, *also):
    return (name, list(also))


MEASURES = [
    # --- Preservation -------------------------------------------------------
    dict(key="pavement_condition", group="preservation",
         name="Pavement condition (roughness, cracking, rutting and faulting)",
         objectives=["pavement", "life_cycle_cost", "inventory", "trade_off", "deterioration",
                     "service_levels", "public_reporting"],
         specific=[
             specific("Pavement: Interstate lane-miles in good condition (IRI below 95 in/mi, low cracking "
                      "and rutting), %"),
             specific("Pavement: Interstate lane-miles in poor condition (IRI above 170 in/mi or severe "
                      "distress), %"),
             specific("Pavement: non-Interstate NHS lane-miles in good condition, %"),
             specific("Pavement: non-Interstate NHS lane-miles in poor condition, %"),
             specific("Pavement: secondary and local route lane-miles rated fair or better, %"),
             specific("Pavement: lane-mile weighted mean roughness (IRI), in/mi"),
             specific("Pavement: asphalt sections with rut depth of 0.40 in or more, %"),
             specific("Pavement: jointed concrete sections with faulting of 0.15 in or more, %"),
             specific("Pavement: lane-mile weighted mean pavement condition index, 0-100"),
         ]),
    dict(key="bridge_condition", group="preservation",
         name="Bridge condition (deck, superstructure, substructure and culvert ratings)",
         objectives=["bridges", "life_cycle_cost", "inventory", "trade_off", "deterioration", "risk"],
         specific=[
             specific("Bridges: NHS deck area in good condition (lowest component rating 7 or more), %"),
             specific("Bridges: NHS deck area in poor condition (lowest component rating 4 or less), %"),
             specific("Bridges: structures rated poor, number and % of all bridges"),
             specific("Bridges: deck area moving from fair to poor in one year, %"),
             specific("Bridges: expansion joints leaking or failed at the last inspection, %"),
             specific("Bridges: routine inspections completed within the 24-month interval, %"),
             specific("Culverts: large culverts (span over 20 ft) rated poor, %", "drainage_structures"),
         ]),
    dict(key="drainage_structures", group="preservation",
         name="Drainage structure and culvert condition",
         objectives=["roadside", "environment", "inventory", "risk"],
         specific=[
             specific("Culverts: pipes under 20 ft span rated poor or more than half blocked, %"),
             specific("Drainage: inlets and catch basins with structural damage, %"),
             specific("Drainage: culvert inventory inspected within the last 5 years, %"),
             specific("Drainage: outfalls with scour or erosion needing repair, number"),
         ]),
    dict(key="service_life", group="preservation",
         name="Pavement remaining service life and preservation coverage",
         objectives=["pavement", "life_cycle_cost", "deterioration"],
         specific=[
             specific("Pavement: lane-mile weighted mean remaining service life, years"),
             specific("Pavement: lane-miles with less than 3 years of remaining service life, %"),
             specific("Pavement preservation: lane-miles treated per year, % of the network"),
             specific("Pavement preservation: share of pavement spending on preservation treatments, %"),
             specific("Pavement preservation: treatments applied within their optimal condition window, %"),
         ]),
    # Serves preservation, mobility/accessibility, operations and
    # maintenance, safety and delivery: the marked measure of this group.
    dict(key="level_of_service", group="preservation",
         name="Maintenance level-of-service rating across asset groups (maintenance rating program)",
         objectives=["roadside", "lane_availability", "crashes", "on_time_on_budget", "service_levels",
                     "contractor_monitoring", "public_reporting"],
         specific=[
             specific("Maintenance rating: network score from random sample sections, 0-100"),
             specific("Maintenance rating: sample sections meeting the target grade for every element, %"),
             specific("Maintenance rating: elements graded desirable, acceptable or tolerable, % in each "
                      "grade"),
             specific("Maintenance rating: travelway element score (potholes, edge drop-off, debris), 0-100",
                      "defect_response"),
             specific("Maintenance rating: traffic services element score (signs, markings, guardrail), "
                      "0-100", "signs", "markings", "guardrail"),
             specific("Maintenance rating: districts or contract areas meeting their target score, number",
                      "contract_compliance"),
         ]),
    dict(key="ancillary_structures", group="preservation",
         name="Condition of ancillary structures (sign structures, high-mast poles, retaining and noise walls)",
         objectives=["roadside", "inventory", "risk"],
         specific=[
             specific("Ancillary structures: overhead sign structures rated poor, %"),
             specific("Ancillary structures: high-mast poles with fatigue cracks found, number"),
             specific("Retaining walls: wall area rated poor at the last inspection, %"),
             specific("Noise walls: panels damaged or missing, linear ft"),
         ]),
    dict(key="backlog", group="preservation",
         name="Deferred maintenance backlog",
         objectives=["life_cycle_cost", "predictable_outlays", "trade_off", "deterioration"],
         specific=[
             specific("Backlog: estimated cost to bring all assets to target condition, $ million"),
             specific("Backlog: deferred maintenance as % of the annual maintenance budget"),
             specific("Backlog: maintenance work orders older than 90 days, number"),
             specific("Backlog: change in the deferred maintenance backlog from the previous year, %"),
         ]),
    # Serves every group: without trustworthy data no other measure can be
    # reported or contracted on. The doubly marked measure.
    dict(key="asset_data", group="preservation",
         name="Asset inventory and condition data completeness, accuracy and currency",
         objectives=["inventory", "trade_off", "deterioration", "sourcing_criteria", "risk",
                     "cost_comparison"],
         specific=[
             specific("Asset data: asset groups with a complete inventory, % of groups"),
             specific("Asset data: network lane-miles with condition data less than 12 months old, %"),
             specific("Asset data: inventory records passing field accuracy audits, %"),
             specific("Asset data: assets located in the agency GIS, %"),
             specific("Asset data: contractor inventory and work records delivered on time in the agency "
                      "format, %", "contract_compliance"),
             specific("Asset data: critical assets with a current risk rating, %", "vulnerability"),
         ]),
    # --- Mobility/accessibility ---------------------------------------------
    dict(key="reliability", group="mobility/accessibility",
         name="Travel time reliability",
         objectives=["reliability", "public_reporting"],
         specific=[
             specific("Reliability: Interstate person-miles traveled that are reliable (LOTTR below 1.5), %"),
             specific("Reliability: non-Interstate NHS person-miles traveled that are reliable (LOTTR below "
                      "1.5), %"),
             specific("Reliability: planning time index on key commuter corridors (95th percentile / "
                      "free-flow time)"),
             specific("Reliability: buffer index on core network corridors, %"),
         ]),
    dict(key="truck_reliability", group="mobility/accessibility",
         name="Truck travel time reliability",
         objectives=["reliability"],
         specific=[
             specific("Freight: Truck Travel Time Reliability index on the Interstate (TTTR)",
                      "freight_access"),
             specific("Freight: corridor segments with a TTTR above 1.5, %"),
             specific("Freight: truck hours of delay per 1,000 truck-miles on freight corridors"),
             specific("Freight: mean truck speed on designated freight corridors in peak hours, mph"),
         ]),
    dict(key="congestion", group="mobility/accessibility",
         name="Congestion delay",
         objectives=["reliability"],
         specific=[
             specific("Congestion: annual hours of peak excessive delay per capita"),
             specific("Congestion: peak-hour travel time index on core corridors (peak / free-flow time)"),
             specific("Congestion: vehicle-hours of delay per year on the core network", "user_cost"),
             specific("Congestion: delay caused by maintenance work zones, vehicle-hours per year",
                      "lane_availability"),
         ]),
    dict(key="lane_availability", group="mobility/accessibility",
         name="Lane availability and lane closures for maintenance work",
         objectives=["reliability", "lane_availability", "contractor_monitoring"],
         specific=[
             specific("Lane closures: lane-hours closed for maintenance in peak periods, hours per month"),
             specific("Lane closures: closures overrunning their permitted window, number per month",
                      "contract_compliance"),
             specific("Lane closures: lane availability on the core network in peak hours, %"),
             specific("Work zones: queues longer than 1 mile, occurrences per month"),
         ]),
    dict(key="closures", group="mobility/accessibility",
         name="Road closures and restrictions due to weather, flooding or asset failure",
         objectives=["hazard_recovery", "risk"],
         specific=[
             specific("Closures: road-hours closed by flooding or washouts per year"),
             specific("Closures: full closures caused by asset failure (sinkhole, culvert, bridge), number "
                      "per year", "vulnerability"),
             specific("Closures: mean duration of weather-related closures, hours", "emergency"),
             specific("Closures: route-miles with weight or height restrictions due to asset condition"),
         ]),
    dict(key="incident_clearance", group="mobility/accessibility",
         name="Incident clearance and lane reopening",
         objectives=["lane_availability", "crashes"],
         specific=[
             specific("Incidents: mean incident clearance time, minutes"),
             specific("Incidents: mean roadway clearance time (all lanes reopened), minutes"),
             specific("Incidents: patrol on scene within 20 minutes in urban areas, %"),
             specific("Incidents: secondary crashes, % of incidents", "condition_crashes"),
         ]),
    dict(key="posted_bridges", group="mobility/accessibility",
         name="Load-posted and restricted bridges",
         objectives=["bridges"],
         specific=[
             specific("Bridges: load-posted bridges on the agency system, number"),
             specific("Bridges: closed bridges, number and added detour miles"),
             specific("Bridges: NHS bridges with vertical clearance below 16 ft, number"),
             specific("Bridges: posted bridges strengthened or replaced per year, number"),
         ]),
    dict(key="accessible_routes", group="mobility/accessibility",
         name="Pedestrian, cycling and accessible route condition (sidewalks, curb ramps, crossings)",
         objectives=["roadside", "customer_response"],
         specific=[
             specific("Sidewalks: agency sidewalk miles in fair or better condition, %"),
             specific("Curb ramps: ramps meeting accessibility standards, %"),
             specific("Crossings: pedestrian signals with working accessible push buttons, %"),
             specific("Shoulders: signed bicycle routes with a smooth shoulder 4 ft or wider, %"),
         ]),
    dict(key="rest_areas", group="mobility/accessibility",
         name="Rest area and traveler facility availability",
         objectives=["roadside", "customer_response"],
         specific=[
             specific("Rest areas: hours open and fully serviceable, % of scheduled hours"),
             specific("Rest areas: facility inspection score, 0-100"),
             specific("Rest areas: cleanliness complaints per 100,000 visitors"),
             specific("Truck parking: public spaces per 100 miles of freight corridor", "freight_access"),
         ]),
    # --- Operations and maintenance -----------------------------------------
    dict(key="roadside_vegetation", group="operations and maintenance",
         name="Roadside and vegetation level of service (mowing, litter, sight distance)",
         objectives=["roadside", "service_levels", "contractor_monitoring"],
         specific=[
             specific("Mowing: roadside mowed before grass exceeds 18 in, %"),
             specific("Litter: sample miles with more than 15 pieces of litter per 0.1 mile, %"),
             specific("Vegetation: intersections with clear sight distance, %", "condition_crashes"),
             specific("Vegetation: miles with trees or brush in the clear zone"),
             specific("Roadside: graffiti removed within 7 days of a report, %"),
         ]),
    dict(key="drainage_function", group="operations and maintenance",
         name="Drainage system function (ditches, inlets and pipes clean and flowing)",
         objectives=["roadside", "hazard_recovery", "environment"],
         specific=[
             specific("Ditches: ditch miles free of blockage and standing water, %"),
             specific("Drainage: inlets and culverts more than 25 percent blocked, %", "drainage_structures"),
             specific("Drainage: flooding reports at known drainage trouble spots, number per storm season",
                      "closures"),
             specific("Drainage: pipe length cleaned per year, % of the pipe inventory"),
         ]),
    dict(key="signs", group="operations and maintenance",
         name="Traffic sign condition and night visibility",
         objectives=["roadside", "crashes"],
         specific=[
             specific("Signs: regulatory and warning signs meeting minimum night retroreflectivity, %"),
             specific("Signs: stop and yield signs replaced within 24 hours of a report, %", "defect_response"),
             specific("Signs: signs missing, damaged or obscured in sample sections, %"),
             specific("Signs: sign inventory inspected at night each year, %"),
         ]),
    dict(key="markings", group="operations and maintenance",
         name="Pavement marking retroreflectivity and presence",
         objectives=["roadside", "crashes"],
         specific=[
             specific("Markings: longitudinal line miles at or above 100 mcd/m2/lx retroreflectivity, %"),
             specific("Markings: line miles below 50 mcd/m2/lx, due for restriping"),
             specific("Markings: raised pavement markers present and working, %"),
             specific("Markings: restriping completed within the season, % of planned miles",
                      "on_time"),
         ]),
    dict(key="guardrail", group="operations and maintenance",
         name="Guardrail, barrier and crash cushion functional condition",
         objectives=["roadside", "crashes"],
         specific=[
             specific("Guardrail: damaged guardrail repaired within 7 days of a report, %", "defect_response"),
             specific("Guardrail: runs below standard height or with missing parts, % of length"),
             specific("Crash cushions: attenuators restored within 24 hours of a hit, %"),
             specific("Barriers: end terminals of an accepted crashworthy type, %"),
         ]),
    dict(key="electrical_devices", group="operations and maintenance",
         name="Lighting, signal and ITS device availability",
         objectives=["roadside", "reliability", "crashes"],
         specific=[
             specific("Lighting: luminaires working at the night inspection, %"),
             specific("Lighting: high-mast and tunnel lighting outages restored within 72 hours, %"),
             specific("Signals: signal malfunctions answered within 2 hours, %", "defect_response"),
             specific("Signals: signal timing reviewed within the last 3 years, %", "reliability"),
             specific("ITS: cameras, message signs and detectors in service, % uptime"),
         ]),
    dict(key="winter", group="operations and maintenance",
         name="Snow and ice control performance",
         objectives=["hazard_recovery", "crashes", "customer_response"],
         specific=[
             specific("Winter: bare-pavement recovery time after the storm ends on priority routes, hours"),
             specific("Winter: routes treated within the target time after storm onset, %"),
             specific("Winter: plow cycles on priority routes completed within 2 hours, %"),
             specific("Winter: storms meeting the level-of-service recovery target, %", "contract_compliance"),
             specific("Winter: trucks and operators ready at storm onset, % of the plan"),
             specific("Winter: de-icing material applied per lane-mile per storm, tons", "deicing"),
         ]),
    dict(key="defect_response", group="operations and maintenance",
         name="Response time to defects, hazards and customer reports",
         objectives=["lane_availability", "customer_response", "contractor_monitoring"],
         specific=[
             specific("Potholes: potholes repaired within 48 hours of a report, %"),
             specific("Debris: hazardous debris removed within 1 hour of notification, %",
                      "incident_clearance"),
             specific("Customer reports: maintenance requests closed within the committed time, %",
                      "customer"),
             specific("Emergency call-out: crew on site within 1 hour of dispatch, %", "emergency"),
             specific("Edge drop-off: drop-offs deeper than 2 in corrected within 30 days, %"),
         ]),
    dict(key="unit_cost", group="operations and maintenance",
         name="Unit cost and productivity of maintenance activities",
         objectives=["predictable_outlays", "unit_cost", "equipment_outlay", "cost_comparison"],
         specific=[
             specific("Unit cost: routine maintenance cost per lane-mile per year, $"),
             specific("Unit cost: cost per unit of output of each maintenance activity, $ per unit"),
             specific("Productivity: output per crew-day of key activities, units per crew-day"),
             specific("Equipment: use of specialized agency equipment, hours per year"),
             specific("Equipment: ownership and operating cost per hour against the rental rate, ratio",
                      "value_for_money"),
         ]),
    # --- Safety -------------------------------------------------------------
    dict(key="fatalities", group="safety",
         name="Fatalities and serious injuries",
         objectives=["crashes", "public_reporting"],
         specific=[
             specific("Safety: number of fatalities, 5-year rolling average"),
             specific("Safety: fatality rate per 100 million vehicle-miles traveled"),
             specific("Safety: number of serious injuries, 5-year rolling average"),
             specific("Safety: serious injury rate per 100 million vehicle-miles traveled"),
             specific("Safety: non-motorized fatalities and serious injuries, number"),
         ]),
    dict(key="condition_crashes", group="safety",
         name="Crashes linked to road condition, weather or work zones",
         objectives=["crashes", "hazard_recovery"],
         specific=[
             specific("Crashes: run-off-road crashes per 100 million vehicle-miles"),
             specific("Crashes: wet-weather crashes at sites with low skid resistance, number per year"),
             specific("Skid resistance: tested sections with a friction number below 30, %",
                      "pavement_condition"),
             specific("Crashes: work-zone crashes in maintenance zones, number per year", "contractor_safety"),
             specific("Crashes: crashes on snow- or ice-covered roads, number per winter", "winter"),
             specific("Crashes: night-time crashes at unlit or poorly marked locations, number per year",
                      "electrical_devices", "markings"),
         ]),
    # --- Economic development -----------------------------------------------
    dict(key="freight_access", group="economic development",
         name="Freight corridor access and oversize/overweight route availability",
         objectives=["bridges", "reliability"],
         specific=[
             specific("Freight: oversize/overweight permit routes without condition restrictions, %"),
             specific("Freight: network miles free of weight postings, %", "posted_bridges"),
             specific("Freight: detour miles added by restricted bridges on freight routes", "posted_bridges"),
             specific("Freight: seasonal (frost) load restriction days per year"),
         ]),
    dict(key="user_cost", group="economic development",
         name="Road user costs (vehicle operating cost and delay)",
         objectives=["pavement", "reliability", "life_cycle_cost"],
         specific=[
             specific("User cost: vehicle operating cost due to roughness, $ per 1,000 vehicle-miles",
                      "pavement_condition"),
             specific("User cost: annual cost of delay to travelers and freight, $ million"),
             specific("User cost: work-zone delay cost to road users per contract, $", "lane_availability"),
             specific("User cost: vehicle damage claims from potholes, number per year", "defect_response"),
         ]),
    dict(key="life_cycle_cost", group="economic development",
         name="Agency life-cycle cost of keeping assets at target condition",
         objectives=["life_cycle_cost", "trade_off", "deterioration"],
         specific=[
             specific("Life-cycle cost: net present cost per lane-mile of the chosen treatment strategy, $"),
             specific("Life-cycle cost: asset sustainability ratio (preservation spending / needed "
                      "spending)", "backlog"),
             specific("Life-cycle cost: equivalent uniform annual cost per sq ft of bridge deck, $"),
             specific("Life-cycle cost: savings against a worst-first policy, % of program cost"),
         ]),
    dict(key="value_for_money", group="economic development",
         name="Value for money of contracted maintenance against an in-house benchmark",
         objectives=["unit_cost", "equipment_outlay", "sourcing_criteria", "cost_comparison"],
         specific=[
             specific("Value for money: contract cost per lane-mile against in-house cost at equal level of "
                      "service, ratio"),
             specific("Value for money: outsourced work that reached its business-case saving, %"),
             specific("Value for money: agency oversight cost, % of contract value", "procurement"),
             specific("Value for money: level-of-service score per $ million, contract against in-house"),
             specific("Value for money: bid prices against the engineer's estimate, %", "procurement"),
         ]),
    dict(key="local_business", group="economic development",
         name="Local contractor and small business participation",
         objectives=["unit_cost", "public_reporting"],
         specific=[
             specific("Contractors: contract value awarded to small and disadvantaged businesses, %"),
             specific("Contractors: contract value awarded to firms based in the region, %"),
             specific("Contractors: subcontract value paid to local firms, %"),
             specific("Contractors: firms new to agency maintenance work winning a contract, number per "
                      "year"),
         ]),
    # --- Environmental impacts ----------------------------------------------
    dict(key="emissions", group="environmental impacts",
         name="Greenhouse gas emissions of maintenance operations and fleet",
         objectives=["environment"],
         specific=[
             specific("Emissions: CO2 from maintenance fleet fuel, metric tons per year"),
             specific("Emissions: fleet fuel use per lane-mile maintained, gallons"),
             specific("Emissions: low-emission or electric vehicles in the maintenance fleet, %"),
             specific("Emissions: maintenance contracts that require fuel and emission reporting, %"),
             specific("Emissions: engine idling hours of maintenance vehicles per month"),
         ]),
    dict(key="permits", group="environmental impacts",
         name="Environmental permit and stormwater compliance",
         objectives=["environment", "contractor_monitoring"],
         specific=[
             specific("Permits: environmental permit conditions met on maintenance work, %",
                      "contract_compliance"),
             specific("Permits: notices of violation from regulators, number per year"),
             specific("Stormwater: treatment devices inspected and maintained on schedule, %",
                      "drainage_function"),
             specific("Stormwater: illicit discharge reports investigated within 30 days, %"),
         ]),
    dict(key="recycling", group="environmental impacts",
         name="Recycled and reclaimed material use",
         objectives=["environment", "life_cycle_cost"],
         specific=[
             specific("Recycling: reclaimed asphalt pavement in asphalt mixes, % by weight"),
             specific("Recycling: maintenance waste diverted from landfill, %"),
             specific("Recycling: recycled content of guardrail, signs and posts, %"),
             specific("Recycling: lane-miles recycled in place per year"),
         ]),
    dict(key="deicing", group="environmental impacts",
         name="De-icing material use and chloride release",
         objectives=["environment", "hazard_recovery"],
         specific=[
             specific("De-icing: salt used per lane-mile per winter, tons"),
             specific("De-icing: spreaders with calibrated ground-speed controls, %"),
             specific("De-icing: salt storage sites covered and on impervious pads, %"),
             specific("De-icing: monitored streams above the chronic chloride limit, number of sites"),
         ]),
    dict(key="herbicide", group="environmental impacts",
         name="Herbicide and pesticide use on the roadside",
         objectives=["environment"],
         specific=[
             specific("Herbicide: active ingredient applied per roadside acre, lb"),
             specific("Herbicide: applications made by certified applicators, %"),
             specific("Herbicide: roadside miles kept by mechanical means instead of chemicals, %"),
             specific("Vegetation: roadside acres managed for native plants and pollinators"),
         ]),
    dict(key="erosion", group="environmental impacts",
         name="Erosion, sediment and spill control",
         objectives=["environment", "roadside"],
         specific=[
             specific("Erosion: maintenance sites with sediment controls in place and working, %"),
             specific("Erosion: slopes with active erosion needing repair, number"),
             specific("Spills: fuel or chemical spills from maintenance operations, number per year"),
             specific("Spills: spills contained within 2 hours, %"),
         ]),
    dict(key="wildlife", group="environmental impacts",
         name="Wildlife and habitat protection (crossings, fish passage, nesting seasons)",
         objectives=["environment", "risk"],
         specific=[
             specific("Wildlife: animal-vehicle collisions per 100 million vehicle-miles", "condition_crashes"),
             specific("Wildlife: culverts passable for fish on priority streams, %", "drainage_structures"),
             specific("Wildlife: vegetation work done outside nesting season restrictions, %"),
             specific("Wildlife: crossing structures and fencing in working order, %"),
         ]),
    dict(key="energy", group="environmental impacts",
         name="Energy use of lighting, signals and facilities",
         objectives=["environment", "predictable_outlays"],
         specific=[
             specific("Energy: electricity used by road lighting, MWh per year"),
             specific("Energy: luminaires converted to LED, %", "electrical_devices"),
             specific("Energy: electricity use of rest areas and maintenance facilities, kWh per sq ft"),
             specific("Energy: renewable supply at agency facilities, % of use"),
         ]),
    dict(key="nuisance", group="environmental impacts",
         name="Noise, dust and air quality effects of maintenance work",
         objectives=["environment", "customer_response"],
         specific=[
             specific("Noise: complaints about night maintenance work, number per year", "customer"),
             specific("Dust: sweeping and grinding jobs with dust control in use, %"),
             specific("Noise: night work meeting the permitted noise limit at monitoring points, %"),
             specific("Air quality: alert days on which deferrable dusty or emitting work was postponed, %"),
         ]),
    # --- Social impacts -----------------------------------------------------
    dict(key="customer", group="social impacts",
         name="Customer satisfaction, complaints and equity of service",
         objectives=["customer_response", "service_levels", "public_reporting"],
         specific=[
             specific("Customer: residents satisfied with road maintenance in the annual survey, %"),
             specific("Customer: complaints about road condition per 100,000 residents"),
             specific("Customer: complaints acknowledged within 2 working days, %"),
             specific("Customer: travelers rating winter maintenance good or better, %", "winter"),
             specific("Equity: districts whose condition index is within 10 points of the network mean, %"),
             specific("Equity: low-income and rural areas served within the same response times as the "
                      "network, %", "defect_response"),
         ]),
    # --- Security -----------------------------------------------------------
    dict(key="vulnerability", group="security",
         name="Vulnerability and redundancy of critical assets",
         objectives=["bridges", "hazard_recovery", "risk"],
         specific=[
             specific("Security: critical bridges and tunnels with a current vulnerability assessment, %"),
             specific("Security: scour-critical bridges with a plan of action in place, %",
                      "bridge_condition"),
             specific("Security: critical links with a usable detour or redundant route, %"),
             specific("Security: critical assets covered by a tested continuity-of-operations plan, %"),
             specific("Security: critical facilities with access control and intrusion monitoring, %"),
         ]),
    dict(key="emergency", group="security",
         name="Emergency preparedness and recovery time",
         objectives=["lane_availability", "hazard_recovery", "risk"],
         specific=[
             specific("Emergency: time to reopen critical routes after a declared disaster, hours"),
             specific("Emergency: districts with on-call emergency contracts in place, %"),
             specific("Emergency: response exercises held with contractors, number per year"),
             specific("Emergency: stockpiled materials and temporary bridging, days of supply"),
             specific("Emergency: damage assessments completed within 72 hours, %"),
         ]),
    # --- Project delivery ---------------------------------------------------
    dict(key="on_time", group="project delivery",
         name="On-time completion of contracted work",
         objectives=["on_time_on_budget", "contractor_monitoring", "public_reporting"],
         specific=[
             specific("Delivery: contracts completed within 10 percent of the allowed time, %"),
             specific("Delivery: work orders completed by their due date, %"),
             specific("Delivery: annual maintenance program completed, % of planned quantity"),
             specific("Delivery: mean overrun of contract time, days per contract"),
         ]),
    dict(key="on_budget", group="project delivery",
         name="On-budget completion of contracted work",
         objectives=["predictable_outlays", "on_time_on_budget", "public_reporting"],
         specific=[
             specific("Delivery: contracts completed within 5 percent of the award amount, %"),
             specific("Delivery: final cost against award amount, mean %"),
             specific("Delivery: maintenance expenditure against the annual budget, %"),
             specific("Delivery: contractor invoices paid within 30 days, %"),
         ]),
    dict(key="work_quality", group="project delivery",
         name="Quality of contracted work (acceptance and non-conformance)",
         objectives=["service_levels", "contractor_monitoring"],
         specific=[
             specific("Quality: work items accepted at the first inspection, %"),
             specific("Quality: non-conformance reports per $ million of work"),
             specific("Quality: warranty defects found within the warranty period, number"),
             specific("Quality: material tests within the contract limits, %"),
             specific("Quality: independent assurance samples agreeing with contractor test results, %"),
         ]),
    dict(key="contract_compliance", group="project delivery",
         name="Contractor compliance with levels of service, deductions and incentives",
         objectives=["predictable_outlays", "service_levels", "contractor_monitoring"],
         specific=[
             specific("Compliance: contract performance requirements met at audit, %"),
             specific("Compliance: payment deductions for missed levels of service, % of contract payments"),
             specific("Compliance: incentive payments earned, % of contract value"),
             specific("Compliance: defects corrected within the contractual response time, %",
                      "defect_response"),
         ]),
    dict(key="contractor_safety", group="project delivery",
         name="Contractor and work-zone safety performance",
         objectives=["crashes", "contractor_monitoring"],
         specific=[
             specific("Work zones: maintenance work zones passing traffic control inspections, %"),
             specific("Work zones: contractor lost-time injuries per 200,000 hours worked"),
             specific("Work zones: vehicle intrusions into maintenance work zones, number per year"),
             specific("Work zones: flaggers and traffic control staff holding current certification, %"),
         ]),
    dict(key="procurement", group="project delivery",
         name="Procurement, contract administration effort and claims",
         objectives=["predictable_outlays", "on_time_on_budget", "sourcing_criteria", "cost_comparison"],
         specific=[
             specific("Procurement: mean days from advertisement to contract award"),
             specific("Procurement: bids received per contract, mean", "value_for_money"),
             specific("Procurement: contract administration staff hours per $ million of contract value"),
             specific("Procurement: contracts re-advertised for lack of acceptable bids, %"),
             specific("Claims: contractor claims filed per 100 contracts"),
             specific("Claims: disputes resolved without litigation, %"),
             specific("Change orders: change order value, % of award amount", "on_budget"),
         ]),
]

# ---------------------------------------------------------------------------
# Maintenance contract terms, group by group.
# ---------------------------------------------------------------------------

TERM_GROUPS = ["specification", "pricing", "award"]

CONTRACT_TERMS = [
    ("method_spec", "specification",
     "Method specification: the agency prescribes materials, methods and frequencies and carries the "
     "performance risk"),
    ("performance_spec", "specification",
     "Performance specification: outcomes and levels of service are set, the contractor decides how, when "
     "and where"),
    ("end_result_spec", "specification",
     "End-result specification: work is accepted on measured properties of the finished product"),
    ("lump_sum", "pricing",
     "Lump sum: a fixed price for the whole scope, paid in installments over the contract term"),
    ("unit_price", "pricing",
     "Unit price: measured quantities paid at the bid rates of a bill of quantities"),
    ("cost_plus", "pricing",
     "Cost-plus: actual cost of labor, equipment and materials reimbursed with an agreed fee"),
    ("incentives", "pricing",
     "Incentives and disincentives: bonuses for exceeding, deductions for missing the specified levels of "
     "service"),
    ("low_bid", "award",
     "Low bid: award to the lowest responsive and responsible bidder"),
    ("best_value", "award",
     "Best value: award on price combined with technical approach, qualifications and past performance"),
]

# ---------------------------------------------------------------------------
# What the program expects of the catalogues: capacities, and the caption
# groups as consecutive index ranges, read from the program's table.
# ---------------------------------------------------------------------------

CAPACITY = dict(Goals=12, Objectives=23, Strategies=10, OrgConditions=26, PerfMeasures=51, ContractTerms=9,
                SpecificMeasures=236)

CAPTION_GROUPS_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "src", "core", "model",
                                     "captiongroups.cpp")

# How the matrix file's guide lines call the items of each catalogue.
ITEM_WORDS = dict(Goals="goals", Objectives="objectives", Strategies="strategies",
                  OrgConditions="organizational conditions", PerfMeasures="performance measures",
                  ContractTerms="contract terms", SpecificMeasures="specific measures")

# The measures that belong to several caption groups, which the program
# marks, in index order; the strategies that do are those with groups "also".
MARKED_MEASURES = ["level_of_service", "asset_data"]

NAME_LIMIT = 198      # longest line the parameter file reads whole
IGNORED_LIMIT = 598   # longest ignored line of the matrix file read whole


class KnowledgeBase:
    """The catalogues as name lists and the six matrices as sets of links."""

    def __init__(self):
        self.goals = [name for _, name, _ in GOALS]
        self.objectives = [name for _, _, name in OBJECTIVES]
        self.strategies = [s["name"] for s in STRATEGIES]
        self.conditions = [name for _, _, name in CONDITIONS]
        self.measures = [m["name"] for m in MEASURES]
        self.terms = [name for _, _, name in CONTRACT_TERMS]
        self.specific = [name for m in MEASURES for name, _ in m["specific"]]

        objective = index_of("objective", [k for k, _, _ in OBJECTIVES])
        condition = index_of("condition", [k for k, _, _ in CONDITIONS])
        term = index_of("contract term", [k for k, _, _ in CONTRACT_TERMS])
        measure = index_of("measure", [m["key"] for m in MEASURES])
        # Nothing links to goals and strategies by key, but their keys must
        # still be unique.
        index_of("goal", [k for k, _, _ in GOALS])
        index_of("strategy", [s["key"] for s in STRATEGIES])

        self.goal_objective = {(g, objective(o)) for g, (_, _, objs) in enumerate(GOALS) for o in objs}
        self.strategy_objective = {(s, objective(o)) for s, st in enumerate(STRATEGIES)
                                   for o in st["objectives"]}
        self.strategy_condition = {(s, condition(c)) for s, st in enumerate(STRATEGIES)
                                   for c in st["conditions"]}
        self.strategy_term = {(s, term(t)) for s, st in enumerate(STRATEGIES) for t in st["terms"]}
        self.measure_objective = {(m, objective(o)) for m, me in enumerate(MEASURES)
                                  for o in me["objectives"]}
        self.measure_specific = set()
        s = 0
        for m, me in enumerate(MEASURES):
            for _, also in me["specific"]:
                self.measure_specific.add((m, s))
                for other in also:
                    self.measure_specific.add((measure(other), s))
                s += 1

    def catalogues(self):
        """The seven catalogues in the order of the parameter file."""
        return [("Goals", self.goals), ("Objectives", self.objectives), ("Strategies", self.strategies),
                ("OrgConditions", self.conditions), ("PerfMeasures", self.measures),
                ("ContractTerms", self.terms), ("SpecificMeasures", self.specific)]

    def matrices(self):
        """The six matrices in the order of the matrix file: name, links, row catalogue, column
        catalogue."""
        return [("GoalObjective", self.goal_objective, "Goals", "Objectives"),
                ("StrategyObjective", self.strategy_objective, "Strategies", "Objectives"),
                ("StrategyCondition", self.strategy_condition, "Strategies", "OrgConditions"),
                ("StrategyContractTerm", self.strategy_term, "Strategies", "ContractTerms"),
                ("MeasureObjective", self.measure_objective, "PerfMeasures", "Objectives"),
                ("MeasureSpecific", self.measure_specific, "PerfMeasures", "SpecificMeasures")]


def index_of(what, keys):
    duplicates = {k for k in keys if keys.count(k) > 1}
    if duplicates:
        fail(f"duplicate {what} keys: {sorted(duplicates)}")
    positions = {k: i for i, k in enumerate(keys)}

    def lookup(key):
        if key not in positions:
            fail(f"unknown {what} key: {key}")
        return positions[key]
    return lookup


def fail(message):
    sys.exit(f"make_knowledge_base: {message}")


# ---------------------------------------------------------------------------
# Checks
# ---------------------------------------------------------------------------

def caption_tables():
    """The program's caption groups and marks from their one table: {catalogue: [(first index, topic,
    caption), ...]} and {catalogue: [(index, caption, note), ...]}, each in index order."""
    try:
        with open(CAPTION_GROUPS_SOURCE, encoding="ascii") as f:
            source = f.read()
    except (OSError, ValueError) as error:
        fail(f"cannot read the caption groups from {CAPTION_GROUPS_SOURCE}: {error}")
    row = re.compile(r'\{Catalogue::(\w+), (\d+), "([^"\\]*)", "([^"\\]*)"\}')
    tables = []
    for name in ("kGroups", "kMarks"):
        block = re.search(r"\b" + name + r"\[\] = \{\n(.*?)\n\};", source, re.S)
        if not block:
            fail(f"{CAPTION_GROUPS_SOURCE}: no table {name}")
        table = {}
        for line in block.group(1).splitlines():
            found = row.fullmatch(line.strip().rstrip(","))
            if not found:
                fail(f"{CAPTION_GROUPS_SOURCE}: not a row of {name}: {line.strip()}")
            catalogue, index, first_text, second_text = found.groups()
            table.setdefault(catalogue, []).append((int(index), first_text, second_text))
        tables.append(table)
    return tables


GROUPS, MARKS = caption_tables()


def note_groups(note, captions):
    """The groups a mark's note names, by the last words of their captions ("* : A; B")."""
    numbers = []
    for part in note.split(" : ", 1)[-1].split("; "):
        matching = [number for number, caption in enumerate(captions) if caption.endswith(": " + part)]
        numbers.append(matching[0] if matching else None)
    return numbers


def check_groups():
    """Each grouped catalogue lists its groups in order, at the program's index ranges."""
    tables = dict(
        Objectives=([g for _, g, _ in OBJECTIVES], OBJECTIVE_GROUPS),
        PerfMeasures=([m["group"] for m in MEASURES], MEASURE_GROUPS),
        OrgConditions=([g for _, g, _ in CONDITIONS], CONDITION_GROUPS),
        Strategies=([s["group"] for s in STRATEGIES], STRATEGY_GROUPS),
        ContractTerms=([g for _, g, _ in CONTRACT_TERMS], TERM_GROUPS),
    )
    if set(GROUPS) != set(tables):
        fail(f"the program groups the catalogues {sorted(GROUPS)}, these tables {sorted(tables)}")
    for catalogue, (groups, order) in tables.items():
        starts = [first for first, _, _ in GROUPS[catalogue]]
        if len(order) != len(starts):
            fail(f"{catalogue}: {len(order)} groups, the program has {len(starts)}")
        for number, group in enumerate(order):
            end = starts[number + 1] if number + 1 < len(starts) else CAPACITY[catalogue]
            wrong = [i for i in range(starts[number], end) if groups[i] != group]
            if wrong or groups.count(group) != end - starts[number]:
                fail(f"{catalogue}: group '{group}' must fill indices {starts[number]}-{end - 1}")
    marked = [index for index, _, _ in MARKS.get("PerfMeasures", [])]
    if [MEASURES[index]["key"] for index in marked] != MARKED_MEASURES:
        fail(f"the program marks the measures {marked}: they must be {MARKED_MEASURES}, the measures its notes "
             "describe")
    captions = [caption for _, _, caption in GROUPS["Strategies"]]
    notes = {index: note for index, _, note in MARKS.get("Strategies", [])}
    for index, strategy in enumerate(STRATEGIES):
        groups = [STRATEGY_GROUPS.index(g) for g in [strategy["group"]] + strategy["also"]]
        if index in notes and note_groups(notes[index], captions) != groups:
            fail(f"strategy {index} must belong to the groups its note names: {notes[index]}")
        if strategy["also"] and index not in notes:
            fail(f"strategy {index} belongs to several groups but the program shows no mark for it")


def check_names(kb):
    for title, names in kb.catalogues():
        expected = CAPACITY[title]
        if len(names) != expected:
            fail(f"{title}: {len(names)} names, the program expects {expected}")
        folded = {}
        for i, name in enumerate(names):
            if not name.strip():
                fail(f"{title} {i}: empty name")
            if len(name) > NAME_LIMIT:
                fail(f"{title} {i}: {len(name)} characters, at most {NAME_LIMIT}: {name}")
            if not all(32 <= ord(ch) < 127 for ch in name):
                fail(f"{title} {i}: only printable ASCII is allowed: {name}")
            if name != name.strip():
                fail(f"{title} {i}: leading or trailing blank: {name!r}")
            # The lists find items by a prefix search that ignores case; with
            # the line feed kept in every name only a case-folded duplicate
            # can collide.
            if name.casefold() in folded:
                fail(f"{title} {i}: same name as item {folded[name.casefold()]} (letter case ignored)")
            folded[name.casefold()] = i


def check_links(kb):
    def rows_with(links, column):
        return {r for r, c in links if c == column}

    def columns_of(links, row):
        return {c for r, c in links if r == row}

    for g, name in enumerate(kb.goals):
        if not columns_of(kb.goal_objective, g):
            fail(f"goal {g} reaches no objective: {name}")
    for o, name in enumerate(kb.objectives):
        for links, what in ((kb.goal_objective, "goal"), (kb.measure_objective, "performance measure"),
                            (kb.strategy_objective, "strategy")):
            if not rows_with(links, o):
                fail(f"objective {o} has no {what}: {name}")
    for m, name in enumerate(kb.measures):
        if not columns_of(kb.measure_specific, m):
            fail(f"performance measure {m} has no specific measures: {name}")
        if not columns_of(kb.measure_objective, m):
            fail(f"performance measure {m} serves no objective: {name}")
    for s, name in enumerate(kb.specific):
        if not rows_with(kb.measure_specific, s):
            fail(f"specific measure {s} belongs to no performance measure: {name}")
    for s, name in enumerate(kb.strategies):
        if not columns_of(kb.strategy_condition, s):
            fail(f"strategy {s} has no organizational conditions: {name}")
        if not columns_of(kb.strategy_term, s):
            fail(f"strategy {s} has no contract terms: {name}")
    for c, name in enumerate(kb.conditions):
        if not rows_with(kb.strategy_condition, c):
            fail(f"condition {c} favors no strategy: {name}")
    for t, name in enumerate(kb.terms):
        if not rows_with(kb.strategy_term, t):
            fail(f"contract term {t} suits no strategy: {name}")


# ---------------------------------------------------------------------------
# Writing
# ---------------------------------------------------------------------------

def paras_title(catalogue):
    """A section header's title after the count: the catalogue and the index ranges of its groups."""
    ranges = []
    starts = GROUPS.get(catalogue, [])
    for number, (first, topic, _) in enumerate(starts):
        last = starts[number + 1][0] - 1 if number + 1 < len(starts) else CAPACITY[catalogue] - 1
        ranges.append(f"{first}-{last} {topic}" if last != first else f"{first} {topic}")
    return f"{catalogue} ({', '.join(ranges)})" if ranges else catalogue


def paras_text(kb):
    lines = []
    for number, (catalogue, names) in enumerate(kb.catalogues()):
        if number:
            lines.append("-- one free line; the next line starts with the number of names that follow --")
        lines.append(f"{len(names)} {paras_title(catalogue)}")
        lines.extend(names)
    for line in lines:
        if len(line) > NAME_LIMIT:
            fail(f"parameter file line longer than {NAME_LIMIT} characters: {line}")
    return "".join(line + "\n" for line in lines)


def ruler(columns, tens):
    """A guide line for editors: the units digit of every column above its cell, or the full
    column number above every tenth cell."""
    if not tens:
        return " ".join(str(c % 10) for c in range(columns))
    line = ""
    for c in range(0, columns, 10):
        line = line.ljust(2 * c) + str(c)
    return line


def matrices_text(kb):
    lines = []
    for number, (name, links, row_catalogue, column_catalogue) in enumerate(kb.matrices()):
        rows, columns = CAPACITY[row_catalogue], CAPACITY[column_catalogue]
        title = (f"{name}: rows = {rows} {ITEM_WORDS[row_catalogue]}, columns = {columns} "
                 f"{ITEM_WORDS[column_catalogue]} (X = linked, - = not linked; rows and columns in the order "
                 "of paras.txt)")
        if number == 0:
            lines.append("Quendrel knowledge base. " + title)
        else:
            lines.append(title)
            lines.append(ruler(columns, tens=True))
        lines.append(ruler(columns, tens=False))
        for r in range(rows):
            lines.append(" ".join("X" if (r, c) in links else "-" for c in range(columns)))
    lines.append("-- end of the six matrices --")
    for line in lines:
        if len(line) > IGNORED_LIMIT:
            fail(f"matrix file line longer than {IGNORED_LIMIT} characters")
    return "".join(line + "\n" for line in lines)


def summary(kb):
    out = [f"{title}: {len(names)}" for title, names in kb.catalogues()]
    out += [f"{name}: {len(links)} links" for name, links, _, _ in kb.matrices()]
    return ", ".join(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(here, os.pardir, "data"),
                        help="directory to write paras.txt and matrices.txt into")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when the files differ from what would be written")
    args = parser.parse_args()

    check_groups()
    kb = KnowledgeBase()
    check_names(kb)
    check_links(kb)

    files = {"paras.txt": paras_text(kb), "matrices.txt": matrices_text(kb)}
    stale = []
    for name, text in files.items():
        path = os.path.join(args.out, name)
        try:
            with open(path, "rb") as f:
                current = f.read()
        except OSError:
            current = None
        data = text.encode("ascii")
        if current == data:
            continue
        stale.append(name)
        if not args.check:
            # Written beside the target and renamed, so a failed write never
            # leaves half a file behind.
            temporary = path + ".tmp"
            try:
                with open(temporary, "wb") as f:
                    f.write(data)
                os.replace(temporary, path)
            except OSError as error:
                if os.path.isfile(temporary):
                    os.remove(temporary)
                fail(f"cannot write {path}: {error.strerror}")
    if args.check:
        if stale:
            fail("out of date: " + ", ".join(stale) + " (run scripts/make_knowledge_base.py)")
        print("knowledge base up to date; " + summary(kb))
    else:
        print(("wrote " + ", ".join(stale) if stale else "nothing to write") + "; " + summary(kb))


if __name__ == "__main__":
    main()
