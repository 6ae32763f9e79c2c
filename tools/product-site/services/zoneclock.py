"""The world-time site of the world clock: one page per city with its current time and facts."""
import datetime
import zoneinfo

from services import answer, split

WEEKDAYS = ["星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"]

# page name: (time zone, weather, next two days, coordinates, sunrise and sunset)
CITIES = {
    "beijing": ("Asia/Shanghai", "晴<br>18℃", "多云 12~20℃<br>小雨 10~16℃", "39°54'N 116°23'E", "06:21 / 18:32"),
    "washington-dc": ("America/New_York", "多云<br>9℃", "晴 4~14℃<br>晴 6~17℃", "38°54'N 77°02'W", "07:12 / 19:25"),
    "san-francisco": ("America/Los_Angeles", "晴<br>15℃", "晴 10~19℃<br>多云 11~17℃", "37°46'N 122°25'W",
                      "07:10 / 19:22"),
    "london": ("Europe/London", "小雨<br>11℃", "阴 6~12℃<br>多云 5~13℃", "51°30'N 0°07'W", "06:05 / 18:24"),
    "tokyo": ("Asia/Tokyo", "多云<br>14℃", "晴 9~17℃<br>小雨 10~15℃", "35°41'N 139°41'E", "05:43 / 17:56"),
}


def gmt(offset: datetime.timedelta) -> str:
    hours = offset.total_seconds() / 3600
    return "GMT" + ("+" if hours >= 0 else "-") + f"{abs(hours):g}"


def city_page(name: str) -> str:
    zone_name, weather, next_days, coordinates, sun = CITIES[name]
    now = datetime.datetime.now(zoneinfo.ZoneInfo(zone_name))
    beijing = datetime.datetime.now(zoneinfo.ZoneInfo("Asia/Shanghai"))
    hours = (now.utcoffset() - beijing.utcoffset()).total_seconds() / 3600
    difference = "与北京相同" if hours == 0 else f"比北京{'快' if hours > 0 else '慢'}{abs(hours):g}小时"
    zone = gmt(now.utcoffset()) + ("<br>(夏令时)" if now.dst() else "")
    clock = now.strftime("%Y年%m月%d日 ") + WEEKDAYS[now.weekday()] + now.strftime(" %H:%M:%S")
    return (f"<html><head><meta charset=\"utf-8\"><title>{name}</title></head><body><ul>"
            f"<li><p id=\"clock\" class=\"time\">{clock}</p></li>"
            f"<li><b>和北京时差</b><p>当前时间{difference}</p></li>"
            f"<li><b>所处时区</b><p>{zone}</p></li>"
            f"<li><b>天气情况</b><p>今天天气：{weather}</p></li>"
            f"<li><b>未来两天</b><p>{next_days}</p></li>"
            f"<li><b>经纬度坐标</b><p>{coordinates}</p></li>"
            f"<li><b>日出日落</b><p>{sun}</p></li>"
            "</ul></body></html>")


def handle(request) -> bool:
    path, _ = split(request)
    name = path.strip("/")
    if request.command != "GET" or path != f"/{name}/" or name not in CITIES:
        return False
    return answer(request, city_page(name).encode("utf-8"), "text/html; charset=utf-8")


def settings(address: str) -> dict:
    return {"5ZoneClock": {"WorldTimeSiteAddress": address + "/"}}
