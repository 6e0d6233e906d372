// The parts of ECharts that the charts use (line and scatter, SVG), loaded apart from the page.
import * as echarts from 'echarts/core';
import { LineChart, ScatterChart } from 'echarts/charts';
import {
  GridComponent, TooltipComponent, LegendComponent, MarkLineComponent, AxisPointerComponent, TitleComponent,
  DataZoomInsideComponent,
} from 'echarts/components';
import { SVGRenderer } from 'echarts/renderers';

echarts.use([LineChart, ScatterChart, GridComponent, TooltipComponent, LegendComponent,
  MarkLineComponent, AxisPointerComponent, TitleComponent, DataZoomInsideComponent, SVGRenderer]);

export { echarts };
