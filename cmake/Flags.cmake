# Warning and hardening flags for the project's own targets.
set(VARNOKE_WARNINGS
    -Wall -Wextra -Wformat=2 -Werror=format-security -Wshadow=local
    -Wnon-virtual-dtor -Wcast-qual -Wnull-dereference -Werror)

set(VARNOKE_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)

if(VARNOKE_SANITIZE)
    add_compile_options(${VARNOKE_SANITIZE_FLAGS})
    add_link_options(-fsanitize=address,undefined)
endif()

if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT VARNOKE_SANITIZE)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_options(-fstack-protector-strong -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fPIE)
    add_link_options(-pie -Wl,-z,relro -Wl,-z,now)
endif()

function(varnoke_project_flags target)
    target_compile_options(${target} PRIVATE ${VARNOKE_WARNINGS})
endfunction()
