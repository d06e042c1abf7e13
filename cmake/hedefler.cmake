# Helpers that turn a folder of sources into a test or benchmark executable.
# Sources are globbed so that adding a file needs no edit here.

# proje_testleri(<target> <folder> <libraries...>)
# A GoogleTest executable of every *.cpp in <folder>; each TEST becomes its own CTest test.
# The fixtures in test_ortak/ are on the include path of every test executable.
function(proje_testleri hedef klasor)
    file(GLOB kaynaklar CONFIGURE_DEPENDS ${klasor}/*.cpp)
    if(NOT kaynaklar)
        return()
    endif()
    add_executable(${hedef} ${kaynaklar})
    target_link_libraries(${hedef} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock proje_uyarilari)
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
