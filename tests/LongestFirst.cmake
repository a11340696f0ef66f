# Read by CTest after the unit tests were discovered. The men's soak runs for minutes: with the
# highest cost it starts first and runs beside the others instead of after them.
set_tests_properties(
    "MenSoakTest.ThirtyMenWalkAGeneratedLevelForTenMinutesWithFencesClicksAndPausesKeepingTheInvariants"
    "MenSoakTest.TwoRunsFromOneSeedEndInTheSameState"
    PROPERTIES COST 100000)
