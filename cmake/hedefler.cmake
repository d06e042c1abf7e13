# Helpers that turn a folder of sources into a test or benchmark executable.
# Sources are globbed so that adding a file needs no edit here.

# proje_testleri(<target> <folder> <libraries...> [ODALAR <subfolder>...])
# A GoogleTest executable of every *.cpp in <folder> and in the subfolders named after ODALAR;
# each TEST becomes its own CTest test. <folder> itself and the fixtures in test_ortak/ are on
# the include path of every test executable.
function(proje_testleri hedef klasor)
    cmake_parse_arguments(PARSE_ARGV 2 PT "" "" "ODALAR")
    file(GLOB kaynaklar CONFIGURE_DEPENDS ${klasor}/*.cpp)
    foreach(oda ${PT_ODALAR})
        file(GLOB oda_kaynaklari CONFIGURE_DEPENDS ${klasor}/${oda}/*.cpp)
        list(APPEND kaynaklar ${oda_kaynaklari})
    endforeach()
    if(NOT kaynaklar)
        return()
    endif()
    add_executable(${hedef} ${kaynaklar})
    target_link_libraries(${hedef} PRIVATE ${PT_UNPARSED_ARGUMENTS} GTest::gtest_main GTest::gmock
                                           proje_uyarilari)
    target_include_directories(${hedef} PRIVATE ${klasor} ${PROJECT_SOURCE_DIR}/test_ortak)
    gtest_discover_tests(${hedef} DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "OPENBLAS_NUM_THREADS=1;OMP_NUM_THREADS=1")
endfunction()

# proje_olcumleri(<target> <folder> <libraries...>)
# A Google Benchmark executable of every *.cpp in <folder>; built, never registered with CTest.
# The helpers in test_ortak/ are on its include path too.
function(proje_olcumleri hedef klasor)
    file(GLOB kaynaklar CONFIGURE_DEPENDS ${klasor}/*.cpp)
    if(NOT kaynaklar)
        return()
    endif()
    add_executable(${hedef} ${kaynaklar})
    target_link_libraries(${hedef} PRIVATE ${ARGN} benchmark::benchmark_main proje_uyarilari)
    target_include_directories(${hedef} PRIVATE ${klasor} ${PROJECT_SOURCE_DIR}/test_ortak)
endfunction()
