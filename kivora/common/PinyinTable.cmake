# The pinyin first-letter table is generated at build time from ICU's transliteration data, so
# no hand-typed table lives in the tree and nothing is computed at run time.
add_executable(kivora_pinyin_table_generator ${CMAKE_CURRENT_LIST_DIR}/gen/PinyinTableGenerator.cpp)
target_include_directories(kivora_pinyin_table_generator PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(kivora_pinyin_table_generator PRIVATE deps::icu)

set(kivora_pinyin_table ${CMAKE_BINARY_DIR}/generated/kivora/common/PinyinTable.cpp)
add_custom_command(
  OUTPUT ${kivora_pinyin_table}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/kivora/common
  COMMAND kivora_pinyin_table_generator ${kivora_pinyin_table}
  DEPENDS kivora_pinyin_table_generator
  COMMENT "Generating the pinyin first-letter table"
  VERBATIM)
target_sources(kivora_common PRIVATE ${kivora_pinyin_table})
