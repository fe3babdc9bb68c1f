# Values fixed at build time; each can be overridden at run time by an environment variable of the
# same name (see kivora/model/AppConfig.h).
set(KIVORA_API_BASE_URL "http://127.0.0.1:8080/vantor_api/" CACHE STRING "API server base URL")
set(KIVORA_IMAGE_HOST "http://127.0.0.1:8080/" CACHE STRING "Image host")
set(KIVORA_SHARE_HOST "http://127.0.0.1:8080/" CACHE STRING "Share-page host")
set(KIVORA_GUIDE_SITE "http://127.0.0.1:8080/guide/" CACHE STRING "Guide site")
set(KIVORA_PRODUCT_SITE "http://127.0.0.1:8080/about/" CACHE STRING "Product site (the about page)")
set(KIVORA_MAP_KEY "" CACHE STRING "Map kit key")
set(KIVORA_WECHAT_APP_ID "" CACHE STRING "WeChat app id")
set(KIVORA_WECHAT_APP_SECRET "" CACHE STRING "WeChat app secret")
set(KIVORA_QQ_APP_ID "" CACHE STRING "QQ app id")
set(KIVORA_QQ_APP_KEY "" CACHE STRING "QQ app key")
set(KIVORA_APP_VERSION "${PROJECT_VERSION}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildConfig.h.in ${CMAKE_BINARY_DIR}/generated/BuildConfig.h)
