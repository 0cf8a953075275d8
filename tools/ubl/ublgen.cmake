# The ublgen host tool (see ublgen.cpp). Included by the UBL library, which needs it first,
# and by tools/ubl; whichever comes first defines the target.
if(NOT TARGET ublgen)
  add_executable(ublgen ${CMAKE_CURRENT_LIST_DIR}/ublgen.cpp)
  target_link_libraries(ublgen PRIVATE LibXml2::LibXml2)
endif()
